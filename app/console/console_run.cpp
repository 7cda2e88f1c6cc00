#include "app/console/console_run.h"

#include <cstdio>
#include <vector>

#include "app/console/resident_wait.h"
#include "notify/address/no_address.h"
#include "notify/history/history_recorder.h"
#include "notify/run/connections.h"
#include "notify/run/console_host.h"
#include "notify/run/transfer_run.h"
#include "platform/app_name.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/session_end.h"
#include "platform/settings_dir.h"
#include "platform/shutdown.h"
#include "platform/tls_trust.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/window.h"
#include "settings/globals.h"
#include "settings/keys.h"
#include "settings/main_settings.h"
#include "settings/settings_io.h"

namespace {

constexpr UINT WM_RUN_ENDED = WM_USER + 1;
constexpr unsigned kTimeoutTimer = 1;  // the run's time-out
// The resident's run is bounded by its own time-outs; this ends the wait for a
// resident that stopped answering, ResidentWaitMs the whole wait.
constexpr int kResidentSilenceMs = 10 * 60 * 1000;

void PrintLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void Complain(const std::string& text) { std::fputs(("tavek: " + text + "\n").c_str(), stderr); }

// Receives the own name's lookup and the run's time-out; starts the run once
// the own address is known.
class ConsoleWindow : public platform::Window {
 public:
  ConsoleWindow(TransferRun& run, MainSettings& settings, int kind) : run_(run), settings_(settings), kind_(kind) {}

  void Start(const std::string& address) {
    settings_.m_strAddress = address;
    run_.BeginRun(kind_);
    run_.RunTransfer(settings_);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (IsOwnNameResolved(message, wParam)) {
      Start(ChosenAddress());
    } else if (message == WM_TIMER && wParam == kTimeoutTimer) {
      run_.OnTimeout();
    } else if (message == WM_RUN_ENDED) {
      platform::QuitAllLoops();
    }
    return Window::WindowProc(message, wParam, lParam);
  }

 private:
  // The address at position "Adapter NO" of the list the main window would
  // fill; the list's placeholder where there is none.
  std::string ChosenAddress() const {
    const std::vector<std::string> addresses = OwnAddresses();
    const int chosen = settings_.m_nAdapterNo;
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < addresses.size()) {
      return addresses[static_cast<std::size_t>(chosen)];
    }
    return kNoAddress;
  }

  TransferRun& run_;
  MainSettings& settings_;
  int kind_;
};

int AskResident(platform::SingleInstance& instance, int kind) {
  int code = 0;
  switch (instance.SendRequest(kind == 1 ? "transfer start" : "transfer end", PrintLine, kResidentSilenceMs,
                               ResidentWaitMs(), &code)) {
    case platform::RequestOutcome::Answered:
      if (code == EXIT_BUSY) Complain("a transfer is in progress");
      return code;
    case platform::RequestOutcome::NotReached:
      // The lock's holder takes no requests: another one-shot transfer runs.
      Complain("a transfer is in progress");
      return EXIT_BUSY;
    case platform::RequestOutcome::NoAnswer:
      break;
  }
  Complain("no answer from the running program");
  return EXIT_NO_ANSWER;
}

}  // namespace

int RunTransferFromCommandLine(int kind, const std::string& address, const std::string& directory) {
  // The lock of the settings directory: never two runs at once on it.
  platform::SingleInstance instance(platform::ApplicationName(), directory);
  if (!instance.Acquire()) {
    if (!address.empty()) Complain("the running program publishes its own address; --address does not apply");
    return AskResident(instance, kind);
  }

  if (auto why = platform::UnreadableReason(platform::files::NativePath(settings::kSettingsFile))) {
    Complain(*why);
    return EXIT_SETTINGS;
  }
  MainSettings settings;
  settings::LoadSettings(settings);
  platform::tls::SetCaFileSetting(settings.m_strCaFile);
  platform::text::UseLanguage(platform::text::LanguageOfSetting(settings.m_nLanguage));
  const std::string& problem = settings.m_bFtp != 0 ? settings.m_strPasswordProblem : std::string();
  // The mail password is needed only for a password login (an OAuth login
  // reports an unreadable refresh token itself).
  const std::string& mailProblem =
      settings.m_bMail != 0 && settings.m_bMailAuth == 1 ? settings.m_strMailPasswordProblem : std::string();
  if (!problem.empty() || !mailProblem.empty()) {
    Complain("the stored password cannot be read: " +
             platform::text::ToUtf8(problem.empty() ? mailProblem : problem));
    return EXIT_SETTINGS;
  }

  // Said here: the run itself ends without a word when nothing is set up.
  if (!SetUpToSend(settings)) {
    Complain("nothing is set up to send: FTP transfer, mail and URL updates are all off in " +
             platform::text::ToUtf8(platform::files::FullPath(settings::kSettingsFile)));
    return EXIT_NOTHING_SENT;
  }

  platform::ForbidPowerOff(true);
  StartSockets();
  int exit = EXIT_NOTHING_SENT;
  {
    ConsoleHost host(PrintLine);
    TransferRun run(host);
    HistoryRecorder history(run, [&host](const std::string& line) { host.AppendLog(line); });
    ConsoleWindow window(run, settings, kind);
    host.SetTimerWindow(&window, kTimeoutTimer);
    host.onEnded = [&window] { window.PostMessage(WM_RUN_ENDED, 0, 0); };
    SetConnectionOwner(&window);
    if (address.empty()) {
      char name[80] = {};
      platform::gethostname(name, sizeof name);
      LookupOwnName(name);
    } else {
      window.Start(address);
    }
    platform::RunEventLoop();
    exit = host.Exit();
    run.Abandon();
    platform::CancelSocketsFor(&window);
    platform::CancelLookupsFor(&window);
    SetConnectionOwner(nullptr);
  }
  StopSockets();
  return exit;
}
