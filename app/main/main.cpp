/*
 * Program entry: parses the command line, settles the settings directory, then hands over to one
 * console command or to the window. Usage errors, help and version are dealt with before any
 * directory is entered or created.
 */
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/console/console_history.h"
#include "app/console/console_run.h"
#include "app/console/sign_in_command.h"
#include "app/console/console_test.h"
#include "app/notify_app.h"
#include "notify/run/console_host.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/settings_dir.h"
#include "res/version.h"

namespace {

void Complain(const std::string& text) { std::fputs(("tavek: " + text + "\n").c_str(), stderr); }

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 0 ? argv[0] : "tavek";
  // Keeps the part after the last slash: "/usr/bin/tavek" loses 9 characters and leaves "tavek".
  // Without a slash, npos + 1 wraps to 0 and nothing is erased.
  program.erase(0, program.rfind('/') + 1);
  const CommandLine cmd = ParseCommandLine(argc, argv);
  if (!cmd.error.empty()) {
    Complain(cmd.error);
    std::fputs(UsageHint(program).c_str(), stderr);
    return EXIT_USAGE;
  }
  if (cmd.help) {
    std::fputs(HelpText(program).c_str(), stdout);
    return 0;
  }
  if (cmd.version) {
    std::fputs((std::string(kVersionLine) + "\n").c_str(), stdout);
    return 0;
  }

  // The settings live in the current directory, in --dir's, or, started from
  // the desktop, in the user's configuration directory (made on the first start).
  std::string error;
  if (!cmd.dir.empty() && !platform::EnterDirectory(cmd.dir, &error)) {
    Complain(error);
    std::fputs(UsageHint(program).c_str(), stderr);
    return EXIT_USAGE;
  }
  if (cmd.desktop) {
    const std::string dir = platform::DesktopSettingsDirectory();
    if (!platform::MakePrivateDirectory(dir, &error) || !platform::EnterDirectory(dir, &error)) {
      Complain(error);
      return EXIT_SETTINGS;
    }
  }
  // Read after the changes of directory above, so it names the directory really in use; the
  // instance lock is keyed on it.
  const std::string directory = platform::files::GetCurrentDirectoryNative();

  // Qt sees no option of ours (nor takes options of its own).
  int qtArgc = 1;
  // Printing the history needs no event loop, so it returns before an Application is made.
  if (cmd.history) return PrintHistoryFromCommandLine(cmd.since);
  if (!cmd.test.empty()) {
    platform::Application application(qtArgc, argv, true);
    return RunTestFromCommandLine(cmd.test, cmd.testEntry);
  }
  if (cmd.transfer != 0) {
    platform::Application application(qtArgc, argv, true);
    return RunTransferFromCommandLine(cmd.transfer, cmd.address, directory);
  }
  if (cmd.signIn) {
    platform::Application application(qtArgc, argv, true);
    return SignInFromCommandLine(directory);
  }
  platform::Application application(qtArgc, argv);
  CNotifyApp app;
  app.m_strSettingsDirectory = directory;
  // The result is not used, so the status is 0 even when another instance was running and was
  // merely brought forward.
  app.InitInstance();
  return 0;
}
