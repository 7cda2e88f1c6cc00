// NetworkManager's profiles as the phonebook: nmcli's terse output, which
// profiles are entries, the lists nmcli prints of them and of the active ones,
// their readings (synchronous, or on a worker thread), and the connection
// handles.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remote_access.h"

namespace platform::terse {

// nmcli's terse output: lines of fields separated by ':', in which a ':' or '\'
// that belongs to a value is escaped with '\'.

// The lines of out, without their line ends; an empty last line is dropped.
std::vector<std::string_view> Lines(std::string_view out);

// The fields of one line of tabular output, unescaped. A '\' before any
// character stands for that character; a '\' at the very end stands for itself.
std::vector<std::string> Fields(std::string_view line);

}  // namespace platform::terse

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

// Drops the readings of RasReadPhonebook still due to window.
void CancelReadingsFor(const Window* window);

// Connection handles: one per profile UUID for the process's life, so that the
// handle of a dial and the handle found among the active connections agree.

// The profile's handle, made on first use; never 0.
HRASCONN HandleFor(const std::string& uuid);

// The profile behind a handle; nullopt for 0 or a handle never handed out.
std::optional<std::string> UuidOf(HRASCONN handle);

}  // namespace platform::remote_access
