// NetworkManager's profiles as the phonebook: which profiles are entries, the
// lists nmcli prints of them and of the active ones, and their synchronous
// reading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::remote_access {

struct Profile {
  std::string name;  // CP932
  std::string uuid;
  std::string type;  // NetworkManager's connection type, "gsm", "vpn", ...
};

struct ActiveProfile {
  Profile profile;
  std::string device;  // empty while none is assigned
  std::string state;   // "activating", "activated", "deactivating", ...
};

// Whether profiles of this connection type are phonebook entries.
bool IsEntryType(std::string_view type);

// The entries among nmcli's lines of NAME:UUID:TYPE, in their order; lines that
// do not have these fields are skipped.
std::vector<Profile> ParseProfiles(std::string_view out);

// The entries among nmcli's lines of NAME:UUID:TYPE:DEVICE:STATE.
std::vector<ActiveProfile> ParseActive(std::string_view out);

// The state number of the device that carries the profile uuid, in nmcli's
// GENERAL.DEVICE / GENERAL.STATE / GENERAL.CON-UUID records; -1 when no device
// carries it.
int DeviceStateOf(std::string_view out, std::string_view uuid);

// Synchronous readings (nmcli stopped after a few seconds); 0 or an error code.
// A reading is kept until control returns to the event loop, so a loop that
// asks for entry after entry runs nmcli once.
UINT ReadProfiles(std::vector<Profile>& profiles);
UINT ReadActive(std::vector<ActiveProfile>& active);

}  // namespace platform::remote_access
