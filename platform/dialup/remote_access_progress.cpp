#include "platform/dialup/remote_access_progress.h"

namespace platform::remote_access {

int LevelOfDeviceState(int deviceState) {
  switch (deviceState) {
    case 40:  // prepare
    case 50:  // config: the modem dials, the link comes up, the peer authenticates
    case 60:  // need-auth
      return 1;
    case 70:  // ip-config: addresses are negotiated on the link
      return 2;
    case 80:   // ip-check
    case 90:   // secondaries
    case 100:  // activated
      return 3;
    default:
      return 0;
  }
}

int LevelOfActiveState(std::string_view state) {
  if (state == "activating") return 1;
  if (state == "activated") return kProgressLevels;
  return 0;
}

}  // namespace platform::remote_access
