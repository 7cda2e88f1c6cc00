// A transfer run's host for the command line: every log line and status word
// goes out as a line of UTF-8 text with the time before it ("HH:MM:SS "), as it
// happens; nothing is shown, played, dialled or saved. It tells when the run
// ended and what its result was, as the command's exit status.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "notify/transfer_host.h"

namespace platform {
class Window;
}

// The exit status of a transfer from the command line.
enum CommandExit : int {
  EXIT_TRANSFER_DONE = 0,
  EXIT_FTP_FAILED = 1,
  EXIT_MAIL_FAILED = 2,
  EXIT_BOTH_FAILED = 3,
  EXIT_SERVER_NOT_FOUND = 4,
  EXIT_CANCELLED = 5,        // the time-out (or the user at the resident window) ended it
  EXIT_NOTHING_SENT = 6,     // nothing set up to send, no template, or no usable address (adapter or public)
  EXIT_BUSY = 7,             // a transfer is already running for the settings directory
  EXIT_NO_ANSWER = 8,        // the resident instance went away or fell silent
  EXIT_URL_FAILED = 9,       // only an entry of the update list failed
  EXIT_USAGE = 64,
  EXIT_SETTINGS = 65,        // the settings could not be read
};

// The exit status for a run's failure causes (RESULT_* flags as a run's end
// reports them, 0 for success).
int ExitForResult(int resultFlags);

class ConsoleHost : public WindowlessHost {
 public:
  // Each line (UTF-8, without line end) goes to out.
  explicit ConsoleHost(std::function<void(const std::string&)> out);
  // The window that receives the time-out timer as timerId (none: no timer).
  void SetTimerWindow(platform::Window* window, unsigned timerId) {
    timerWindow_ = window;
    timerId_ = timerId;
  }

  void AppendLog(std::string_view text) override;
  void ClearLog() override {}
  void ShowStatus(std::string_view word) override;
  void ShowFileError(const std::string& text) override;
  void SetTimeoutTimer(unsigned milliseconds) override;
  void KillTimeoutTimer() override;
  // The text goes out as a line, as a file error does.
  void ShowSignInNeeded(const std::string& text) override { ShowFileError(text); }
  void RunBegan(int kind) override;
  void RunEnded(int kind, int flags) override;

  // Called once when the run that began has ended.
  std::function<void()> onEnded;
  bool Ended() const { return ended_; }
  // The exit status of that run's result; EXIT_NOTHING_SENT before its end.
  int Exit() const { return ended_ ? ExitForResult(resultFlags_) : EXIT_NOTHING_SENT; }

  // "HH:MM:SS " of the current time.
  static std::string TimePrefix();

 private:
  void Emit(std::string_view cp932);
  void Flush();

  std::function<void(const std::string&)> out_;
  platform::Window* timerWindow_ = nullptr;
  unsigned timerId_ = 0;
  std::string pending_;  // a log line still without its end
  bool started_ = false;
  bool ended_ = false;
  int resultFlags_ = 0;
};
