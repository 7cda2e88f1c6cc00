// What a transfer run needs of the window that shows it: the log and the status
// line, button 1018, the result icon and sound, message boxes, the time-out
// timer, the controls read into the settings, and the window's hang-up and
// save. The main window implements it; tests implement it with a recorder.
#pragma once

#include <string>
#include <string_view>

class TransferHost {
 public:
  virtual ~TransferHost() = default;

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
  // fires the window calls TransferRun::CancelRun.
  virtual void SetTimeoutTimer(unsigned milliseconds) = 0;
  virtual void KillTimeoutTimer() = 0;
  // The controls into the settings (a lookup's completion reads them afresh).
  virtual void ReadControls() = 0;
  // After an end notification: the dial-up's hang-up and the settings' save.
  virtual void HangUpDialup() = 0;
  virtual void SaveSettings() = 0;
  // The public address a run has found (dotted), or empty when it found none;
  // the window shows it beside its address list.
  virtual void ShowPublicAddress(const std::string& address) { (void)address; }
};
