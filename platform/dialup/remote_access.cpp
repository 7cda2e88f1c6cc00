// The phonebook and the active connections (the dial and hang-up are in
// remote_access_dial.cpp).
#include "platform/remote_access.h"

#include "platform/dialup/remote_access_handles.h"
#include "platform/dialup/remote_access_profiles.h"

namespace platform {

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
