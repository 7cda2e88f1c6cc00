// The progress of a dial: NetworkManager's device and active-connection states
// mapped onto the dial states 19, 14 and 21 that RasDial reports. RasDial,
// RasHangUp and CancelDialNotificationsFor are implemented beside it.
#pragma once

#include <string_view>

#include "platform/remote_access.h"

namespace platform::remote_access {

// The progress states in the order an activation passes them.
constexpr UINT kProgressStates[] = {RASCS_StartAuthentication, RASCS_Authenticated, RASCS_LogonNetwork};
constexpr int kProgressLevels = 3;

// How many of the progress states a device in this state has passed:
// prepare (40), config (50) and need-auth (60) give 1, ip-config (70) 2,
// ip-check (80), secondaries (90) and activated (100) 3; any other state 0.
int LevelOfDeviceState(int deviceState);

// The same for an active connection's state as nmcli prints it: "activating" 1,
// "activated" 3, any other 0.
int LevelOfActiveState(std::string_view state);

}  // namespace platform::remote_access
