// The registered programs whose time has come: the sections read afresh from
// the settings file at every minute, so that the list dialog's changes count
// from the next minute on.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace schedule {

struct ProgramLaunch {
  std::string file;
  std::string param;
  std::string dir;
  UINT showCmd = SW_SHOWNORMAL;
};

// Sections 1 to 10 in order; the first section with an empty "Hour" ends the
// list. A section is due when its "Hour" and "Minute" read as numbers (see
// TimeNumber) equal hour and minute; a due section whose "Window" is not one of
// the window-state texts launches nothing and is left out.
std::vector<ProgramLaunch> ProgramsDue(int hour, int minute);

}  // namespace schedule
