/*
 * Runs a single transfer step from the console and returns its result as the exit status. After
 * the settings are loaded, a window object receives the messages of the event loop: the looked-up
 * own address, the time-out and the end of the test. The test reports through a ConsoleHost, which
 * prints the log lines and holds the exit code. An Application must exist before the call, as main
 * arranges.
 */
#include "app/console/console_test.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "notify/address/no_address.h"
#include "notify/run/connections.h"
#include "notify/run/console_host.h"
#include "notify/run/test_run.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/session_end.h"
#include "platform/settings_dir.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/window.h"
#include "settings/keys.h"
#include "settings/main_settings.h"
#include "settings/settings_io.h"

namespace {

constexpr UINT WM_TEST_ENDED = WM_USER + 1;
constexpr unsigned kTimeoutTimer = 1;

// Flushed after each line, so that the log appears as it happens even when standard output is a
// pipe or a file.
void PrintLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void Complain(const std::string& text) { std::fputs(("tavek: " + text + "\n").c_str(), stderr); }

// "y" or "yes" on standard input sends; anything else, or none, does not.
bool AskOnTerminal(const std::string& question) {
  PrintLine(platform::text::ToUtf8(question));
  std::fputs("Send it? [y/N] ", stdout);
  std::fflush(stdout);
  std::string answer;
  // End of input counts as a refusal, so a run without a terminal does not send by accident.
  if (!std::getline(std::cin, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes";
}

class TestWindow : public platform::Window {
 public:
  TestWindow(TestRun& test, MainSettings& settings) : test_(test), settings_(settings) {}

  // The address goes into the loaded settings first, because the test gets its data from them.
  void Start(const std::string& address) {
    settings_.m_strAddress = address;
    test_.Start(settings_, AskOnTerminal);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (IsOwnNameResolved(message, wParam)) {
      const std::vector<std::string> addresses = OwnAddresses();
      // The setting is a position counted from 0 and may be out of date: with two addresses, 2 or
      // -1 gives the placeholder instead of reading outside the list.
      const int chosen = settings_.m_nAdapterNo;
      Start(chosen >= 0 && static_cast<std::size_t>(chosen) < addresses.size()
                ? addresses[static_cast<std::size_t>(chosen)]
                : std::string(kNoAddress));
    } else if (message == WM_TIMER && wParam == kTimeoutTimer) {
      test_.OnTimeout();
    } else if (message == WM_TEST_ENDED) {
      platform::QuitAllLoops();
    }
    return Window::WindowProc(message, wParam, lParam);
  }

 private:
  TestRun& test_;
  MainSettings& settings_;
};

}  // namespace

int RunTestFromCommandLine(const std::string& word, int entry) {
  const std::optional<TestTarget> target = TestTargetOf(word);
  if (!target) return EXIT_USAGE;
  if (auto why = platform::UnreadableReason(platform::files::NativePath(settings::kSettingsFile))) {
    Complain(*why);
    return EXIT_SETTINGS;
  }
  MainSettings settings;
  settings::LoadSettings(settings);
  // Looks just at the password that belongs to the chosen step, so an unreadable mail password
  // does not stop an FTP or URL test.
  const std::string& problem = *target == TestTarget::Ftp ? settings.m_strPasswordProblem
                               : *target == TestTarget::Mail && settings.m_bMailAuth != 0 ? settings.m_strMailPasswordProblem
                                                                                          : std::string();
  if (!problem.empty()) {
    Complain("the stored password cannot be read: " + platform::text::ToUtf8(problem));
    return EXIT_SETTINGS;
  }
  StartSockets();
  int exit = EXIT_NOTHING_SENT;
  {
    ConsoleHost host(PrintLine);
    TestRun test(host, *target, entry);
    TestWindow window(test, settings);
    host.SetTimerWindow(&window, kTimeoutTimer);
    // Posted, not called directly: the loop is left from the window's own message handling, after
    // the test's call has returned.
    host.onEnded = [&window] { window.PostMessage(WM_TEST_ENDED, 0, 0); };
    SetConnectionOwner(&window);
    // Only an update needs the own address (its URL may publish it).
    if (*target == TestTarget::Url) {
      char name[80] = {};
      platform::gethostname(name, sizeof name);
      LookupOwnName(name);
    } else {
      window.Start(std::string());
    }
    platform::RunEventLoop();
    exit = host.Exit();
    host.SetTimerWindow(nullptr, 0);  // the window goes before the test
    // Pending socket and lookup work must be cancelled while window still exists; the block's end
    // destroys window, test and host in that order, before the sockets are stopped.
    platform::CancelSocketsFor(&window);
    platform::CancelLookupsFor(&window);
    SetConnectionOwner(nullptr);
  }
  StopSockets();
  return exit;
}
