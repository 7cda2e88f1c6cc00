#include "schedule/minute_handling.h"

#include "schedule/time_number.h"

namespace schedule {
namespace {

bool IsTime(ClockMinute now, const std::string& hour, const std::string& minute) {
  return TimeNumber(hour) == now.hour && TimeNumber(minute) == now.minute;
}

}  // namespace

void HandleMinute(ClockMinute minute, const MainSettings& settings, MinuteHost& host) {
  for (const ProgramLaunch& program : ProgramsDue(minute.hour, minute.minute)) host.Launch(program);

  if (settings.m_bTimer == 0) return;

  if (IsTime(minute, settings.m_strStartHour, settings.m_strStartMinute)) {
    if (host.RunBusy()) {
      host.AppendLog(kStartSkippedLine);
    } else {
      host.BeginRun(1);
      host.EnableTransferButton(false);
      if (settings.m_bRasTimer != 0 && !host.DialupConnected()) {
        // The dial-up control starts the run once the line is up; the end
        // notification is not looked at in this minute.
        host.WaitForDial();
        host.ToggleDialup();
        return;
      }
      host.EnableTransferButton(true);
      host.RunTransfer();
    }
  }

  if (IsTime(minute, settings.m_strEndHour, settings.m_strEndMinute)) {
    if (host.RunBusy()) {
      host.AppendLog(kEndSkippedLine);
      return;
    }
    host.BeginRun(2);
    host.RunTransfer();
  }
}

}  // namespace schedule
