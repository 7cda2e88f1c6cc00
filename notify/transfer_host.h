// What a transfer run needs of whoever shows it: the log and the status line,
// button 1018, the result icon and sound, message boxes, the time-out timer,
// the controls read into the settings, and the hang-up and save after an end
// notification. The main window implements it, the command line too; tests
// implement it with a recorder.
#pragma once

#include <string>
#include <string_view>

#include "notify/run/publish_step.h"

struct MainSettings;

// Hears each run begin and end.
class RunListener {
 public:
  virtual ~RunListener() = default;
  virtual void RunBegan(int kind) { (void)kind; }
  // flags: the run's failure causes (RESULT_*), 0 for success, with
  // RESULT_NOTHING_SENT when it ended before any step. Heard once the run is
  // idle again.
  virtual void RunEnded(int kind, int flags) {
    (void)kind;
    (void)flags;
  }
  // Each entry of the update list as the run handles it.
  virtual void UpdateEnded(const UpdateOutcome& outcome) { (void)outcome; }
};

class TransferHost : public RunListener {
 public:
  // The log: text appended as it is (callers supply their own CR LF), and
  // emptied at the start of a run.
  virtual void AppendLog(std::string_view text) = 0;
  virtual void ClearLog() = 0;
  // The status line: the word followed by the time suffix.
  virtual void ShowStatus(std::string_view word) = 0;
  // Button 1018's text ("手動転送" or "転送ｷｬﾝｾﾙ", CP932).
  virtual void SetTransferButtonText(std::string_view text) = 0;
  // The result icon in the notification area (when the window lives there).
  virtual void ShowTrayResult(bool success) = 0;
  // The WAV file named by the sound settings; an empty name sounds the beep.
  virtual void PlayResultSound(const std::string& file) = 0;
  // A message box that tells the user about a file that could not be read.
  virtual void ShowFileError(const std::string& text) = 0;
  // TIMER_TRANSFER_TIMEOUT: armed by each session, stopped at its end. When it
  // fires the owner of the timer calls TransferRun::OnTimeout.
  virtual void SetTimeoutTimer(unsigned milliseconds) = 0;
  virtual void KillTimeoutTimer() = 0;
  // The controls read afresh into settings (a lookup's completion reads them);
  // false, settings untouched, where there are no controls.
  virtual bool ReadControls(MainSettings& settings) = 0;
  // After an end notification with "RAS Timer" set: the program's dial-up
  // line hung up, when it is up.
  virtual void HangUpDialup() = 0;
  // After an end notification that shuts the machine down: the settings saved.
  virtual void SaveSettings() = 0;
  // The public address a run has found (dotted), or empty when it found none;
  // the window shows it beside its address list.
  virtual void ShowPublicAddress(const std::string& address) { (void)address; }
  // Around the handling of each event of the server connection (its replies):
  // the window shows the log lines of a reply once it has been handled.
  virtual void HandlingReplies(bool handling) { (void)handling; }
  // The mail's OAuth sign-in: the server handed out a new refresh token, which
  // is stored already; the host keeps it so that its next save writes it.
  virtual void RefreshTokenStored(const std::string& token) { (void)token; }
  // The sign-in was revoked or has expired: the user is told to sign in again
  // (text in CP932; a message in the notification area).
  virtual void ShowSignInNeeded(const std::string& text) { (void)text; }
};

// A host without a window of the program's own (the command line, a test of
// one step): no button 1018, tray, sound, controls, dial-up or save.
class WindowlessHost : public TransferHost {
 public:
  void SetTransferButtonText(std::string_view) override {}
  void ShowTrayResult(bool) override {}
  void PlayResultSound(const std::string&) override {}
  bool ReadControls(MainSettings&) override { return false; }
  void HangUpDialup() override {}
  void SaveSettings() override {}
};
