// The phonebook and the active connections (the dial and hang-up are in
// remote_access_dial.cpp).
#include "platform/remote_access.h"

#include <string>

#include "platform/remote_access_handles.h"
#include "platform/remote_access_profiles.h"

namespace platform {

std::string RasGetErrorString(UINT error) {
  switch (error) {
    case 0: return "no error";
    case RAS_ERROR_NO_NMCLI: return "nmcli not found: NetworkManager is not installed (or nmcli is not on PATH)";
    case RAS_ERROR_STALLED: return "nmcli did not answer in time";
    case RAS_ERROR_CRASHED: return "nmcli ended abnormally";
    case RAS_ERROR_NO_ENTRY: return "no dial-up entry of that name";
    case RAS_ERROR_INVALID_HANDLE: return "no such connection";
    // nmcli's own exit statuses.
    case 3: return "nmcli's time-out expired";
    case 4: return "NetworkManager could not activate the connection";
    case 8: return "NetworkManager is not running";
    case 10: return "NetworkManager has no such connection";
    default: return "nmcli failed with exit status " + std::to_string(error);
  }
}

UINT RasEnumEntries(std::vector<std::string>& names) {
  names.clear();
  std::vector<remote_access::Profile> profiles;
  const UINT error = remote_access::ReadProfiles(profiles);
  for (const remote_access::Profile& p : profiles) names.push_back(p.name);
  return error;
}

UINT RasEnumConnections(std::vector<RasConnection>& connections) {
  connections.clear();
  std::vector<remote_access::ActiveProfile> active;
  const UINT error = remote_access::ReadActive(active);
  for (const remote_access::ActiveProfile& a : active) {
    connections.push_back({remote_access::HandleFor(a.profile.uuid), a.profile.name});
  }
  return error;
}

}  // namespace platform
