// What one clock minute brings: the registered programs due in it, then, with
// the timer option on, the start and the end notification.
//
// A notification that falls due while a run is in progress (RunBusy, a dial
// for the start notification included) is skipped with a line in the
// log: a second run would take over the server connection of the one running.
// The start and the end notification in the same minute therefore give one run
// when the start run is still busy, and two when it ended at once.
#pragma once

#include <string_view>

#include "schedule/minute_rule.h"
#include "schedule/programs_due.h"
#include "settings/main_settings.h"

namespace schedule {

// The main window's side of a minute.
class MinuteHost {
 public:
  virtual ~MinuteHost() = default;
  virtual void Launch(const ProgramLaunch& program) = 0;
  // The run's start: button 1018 becomes the cancel button ("転送ｷｬﾝｾﾙ"), the
  // kind is set and the run is busy (TransferRun::BeginRun).
  virtual void BeginRun(int kind) = 0;
  // A run is in progress (g_bTransferBusy).
  virtual bool RunBusy() const = 0;
  // The begun run waits for the dial: the dial-up control starts it once the
  // line is up.
  virtual void WaitForDial() = 0;
  // The program's dial-up line is up or being dialled (g_bRasConnected).
  virtual bool DialupConnected() const = 0;
  virtual void EnableTransferButton(bool enable) = 0;
  virtual void ToggleDialup() = 0;
  virtual void RunTransfer() = 0;
  virtual void AppendLog(std::string_view text) = 0;
};

// The log lines of a skipped notification.
inline constexpr std::string_view kStartSkippedLine = "Start notification skipped: a transfer is in progress.\r\n";
inline constexpr std::string_view kEndSkippedLine = "End notification skipped: a transfer is in progress.\r\n";

// Handles minute with the settings as the window's controls hold them.
void HandleMinute(ClockMinute minute, const MainSettings& settings, MinuteHost& host);

}  // namespace schedule
