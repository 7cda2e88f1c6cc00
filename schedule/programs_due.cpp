#include "schedule/programs_due.h"

#include "schedule/program_sections.h"
#include "schedule/time_number.h"
#include "schedule/window_state.h"

namespace schedule {

std::vector<ProgramLaunch> ProgramsDue(int hour, int minute) {
  std::vector<ProgramLaunch> due;
  for (int n = 1; n <= kMaxPrograms; ++n) {
    const std::string hourText = ReadProgramKey(n, kKeyHour);
    if (hourText.empty()) break;
    if (TimeNumber(hourText) != hour) continue;
    if (TimeNumber(ReadProgramKey(n, kKeyMinute)) != minute) continue;
    ProgramLaunch launch;
    launch.file = ReadProgramKey(n, kKeyFile);
    launch.param = ReadProgramKey(n, kKeyParam);
    launch.dir = ReadProgramKey(n, kKeyDir);
    const std::optional<UINT> showCmd = ShowCommandFor(ReadProgramKey(n, kKeyWindow));
    if (!showCmd) continue;
    launch.showCmd = *showCmd;
    due.push_back(std::move(launch));
  }
  return due;
}

}  // namespace schedule
