// UPnP IGD through libminiupnpc: SSDP discovery, the device description, then
// WANIPConnection's (or WANPPPConnection's) GetExternalIPAddress.
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

#include <algorithm>

#include "platform/router/router_module.h"

namespace platform::router {

AddressAnswer UpnpExternalAddress(int timeoutMs) {
  AddressAnswer answer;
  int error = 0;
  // No minissdpd socket (nullptr would ask the system's default one first).
  UPNPDev* devices = upnpDiscover(std::max(timeoutMs, 100), nullptr, "", UPNP_LOCAL_PORT_ANY, 0, 2, &error);
  if (devices == nullptr) {
    answer.error = "no UPnP device answered the discovery";
    return answer;
  }
  UPNPUrls urls{};
  IGDdatas data{};
  char lanAddress[64] = {};
  const int igd = UPNP_GetValidIGD(devices, &urls, &data, lanAddress, sizeof lanAddress);
  freeUPNPDevlist(devices);
  // 1: connected; 2: "not connected", which the library also says of an IGD
  // whose external address is private or shared. That address still counts.
  if (igd == 1 || igd == 2) {
    char external[40] = {};
    const int result = UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, external);
    if (result == UPNPCOMMAND_SUCCESS && external[0] != '\0') {
      answer.found = true;
      answer.address = external;
    } else {
      answer.error = "the router refused GetExternalIPAddress (" + std::to_string(result) + ")";
    }
  } else if (igd == 3) {
    answer.error = "the UPnP devices found are no Internet gateway";
  } else {
    answer.error = "no Internet gateway among the UPnP devices";
  }
  if (igd != 0) FreeUPNPUrls(&urls);
  return answer;
}

}  // namespace platform::router
