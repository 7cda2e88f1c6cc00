// A transfer run without any window: the run and its sessions fed through a
// recording host, a plain message window that receives the server
// connection's messages and the time-out timer, and settings set directly. The
// rig works in a private current directory; when it goes, whatever the run
// left open is closed and the run state is idle again.
#pragma once

#include <string>
#include <vector>

#include "notify/transfer_host.h"
#include "notify/run/transfer_run.h"
#include "notify/session/ftp_session.h"
#include "notify/session/smtp_session.h"
#include "notify/session/url_session.h"
#include "platform/window.h"
#include "settings/main_settings.h"
#include "support/temp_dir.h"

namespace tests {

// Records what the run asks of its window.
class RecordingHost : public TransferHost {
 public:
  explicit RecordingHost(platform::Window& timerWindow) : timerWindow_(timerWindow) {}

  std::string log;
  std::vector<std::string> statuses;  // the status words in order (UTF-8)
  std::string button;                 // button 1018's text (UTF-8)
  std::vector<std::string> events;    // "tray success", "sound good.wav", "file error ...", "hang up", "save",
                                      // "refresh token ...", "sign in again"

  void AppendLog(std::string_view text) override { log += text; }
  void ClearLog() override { log.clear(); }
  void ShowStatus(std::string_view word) override;
  void SetTransferButtonText(std::string_view text) override;
  void ShowTrayResult(bool success) override { events.push_back(success ? "tray success" : "tray failure"); }
  void PlayResultSound(const std::string& file) override { events.push_back("sound " + file); }
  void ShowFileError(const std::string& text) override;
  void SetTimeoutTimer(unsigned milliseconds) override;
  void KillTimeoutTimer() override;
  bool ReadControls(MainSettings&) override { return false; }
  void HangUpDialup() override { events.push_back("hang up"); }
  void SaveSettings() override { events.push_back("save"); }
  void RefreshTokenStored(const std::string& token) override { events.push_back("refresh token " + token); }
  void ShowSignInNeeded(const std::string&) override { events.push_back("sign in again"); }

  // The last status word, "" when none was shown.
  std::string Status() const { return statuses.empty() ? std::string() : statuses.back(); }

 private:
  platform::Window& timerWindow_;
};

// Routes the time-out to a run, as the main window's routing does (the run's
// own window receives the server connection's messages).
class SessionWindow : public platform::Window {
 public:
  static constexpr unsigned kTimeoutTimer = 2;
  TransferRun* run = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class SessionRig {
 public:
  // The address that %IPADDRESS% stands for.
  static constexpr const char* kAddress = "192.0.2.7";

  SessionRig();
  ~SessionRig();

  // FTP on, with the server setting, the start HTML list and the login.
  void SetFtp(const std::string& server, const std::string& html, const std::string& account = "alice",
              const std::string& password = "s3cret", const std::string& dir = "pub");
  // Mail on, with the server setting and the start mail text, which the
  // session reads before it opens its server: a one-line text is written
  // when there is no such file yet.
  void SetMail(const std::string& server, const std::string& text);

  // A manual transfer's start (kind 1), or a start of the given kind, with
  // settings as they are now.
  void Start(int kind = 1);
  // Processes messages until the run is idle again; false when it is still busy.
  bool WaitUntilIdle(int timeoutMs = 30000);
  // A manual run with UPDATE.LST holding list (one line, or lines joined by
  // CR LF), the log and statuses of earlier runs cleared; its result word.
  // The same list is not written again: a written list voids the holds.
  std::string RunWithUpdateList(const std::string& list);
  // The run's steps.
  FtpSession& Ftp() { return run.StepOf<FtpSession>(); }
  SmtpSession& Smtp() { return run.StepOf<SmtpSession>(); }
  UrlSession& Url() { return run.StepOf<UrlSession>(); }

  CurrentDirectory cwd;
  MainSettings settings;
  SessionWindow window;
  RecordingHost host{window};
  TransferRun run{host};
};

}  // namespace tests
