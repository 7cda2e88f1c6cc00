// What the router module (platform/router/module/, libtavek-router.so)
// provides: the router's external address by UPnP IGD (libminiupnpc) and by
// NAT-PMP (libnatpmp). The public-address lookup loads it with its first
// question to a router, so a start of the program maps neither library.
#pragma once

#include "platform/router_address.h"

namespace platform::router {

struct RouterModule {
  AddressAnswer (*upnpExternalAddress)(int timeoutMs);
  AddressAnswer (*natPmpExternalAddress)(int timeoutMs);
};

// The module's own functions (platform/router/module/).
AddressAnswer UpnpExternalAddress(int timeoutMs);
AddressAnswer NatPmpExternalAddress(int timeoutMs);

}  // namespace platform::router
