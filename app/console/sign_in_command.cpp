/*
 * Signs in for mail from the console, printing what the user has to do and then waiting in the
 * event loop for the outcome. The callbacks set the exit status and end the loop.
 */
#include "app/console/sign_in_command.h"

#include <cstdio>

#include "notify/oauth/sign_in.h"
#include "notify/run/console_host.h"
#include "platform/app_name.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/session_end.h"
#include "platform/settings_dir.h"
#include "settings/keys.h"
#include "settings/main_settings.h"
#include "settings/settings_io.h"

namespace {

void Print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void Complain(const std::string& text) { std::fputs(("tavek: " + text + "\n").c_str(), stderr); }

}  // namespace

int SignInFromCommandLine(const std::string& directory) {
  // A running program would write its own copy of the settings back at its end.
  platform::SingleInstance instance(platform::ApplicationName(), directory);
  // The lock is held until the function returns, so no other instance can take this settings
  // directory during the sign-in.
  if (!instance.Acquire()) {
    Complain("the program is running for these settings: sign in from its advanced settings, or end it first");
    return EXIT_BUSY;
  }
  if (auto why = platform::UnreadableReason(platform::files::NativePath(settings::kSettingsFile))) {
    Complain(*why);
    return EXIT_SETTINGS;
  }
  MainSettings settings;
  settings::LoadSettings(settings);
  if (!settings.m_strClientSecretProblem.empty()) {
    Complain("the stored client secret cannot be read");
    return EXIT_SETTINGS;
  }

  // Starts as failed and changes on success alone, so a loop that ends for another reason also
  // reports failure.
  int exit = SIGN_IN_FAILED;
  SignIn signIn;
  SignIn::Events events;
  events.showUrl = [](const std::string& url) {
    Print("Open this address in a browser on this machine and sign in:");
    Print(url);
    Print("Waiting for the sign-in...");
  };
  events.showCode = [](const std::string& uri, const std::string& code) {
    Print("To sign in, open " + uri + " in any browser and enter the code " + code);
    Print("Waiting for the sign-in...");
  };
  // Captures exit by reference, which is valid because this function stays in the event loop below
  // while the sign-in runs.
  events.done = [&exit](const SignIn::Result& result) {
    if (result.ok) {
      Print("Signed in" + (result.account.empty() ? std::string() : " as " + result.account) + ".");
      exit = SIGN_IN_DONE;
    } else {
      Complain("sign-in failed: " + result.error);
    }
    platform::QuitAllLoops();
  };
  std::string error;
  // The loop must not be entered after a failed start: the function returns here instead of
  // waiting for done.
  if (!signIn.StartHeadless(settings, events, &error)) {
    Complain("sign-in cannot start: " + error);
    return SIGN_IN_FAILED;
  }
  platform::RunEventLoop();
  return exit;
}
