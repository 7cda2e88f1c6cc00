// The external address of the router in front of the machine, asked of the
// router itself: UPnP IGD's GetExternalIPAddress (libminiupnpc) and NAT-PMP's
// external address request (libnatpmp). Both block for up to their time-out:
// call them on a worker thread (platform/background.h).
#pragma once

#include <string>

namespace platform {

struct AddressAnswer {
  bool found = false;
  std::string address;  // dotted IPv4, when found
  std::string error;    // why not, in English for the log
};

// Discovery by SSDP (multicast on the local network), the device description,
// then the SOAP action. An IGD that the library counts as "not connected"
// (it does so when the external address is private, shared or a documentation
// address) is asked all the same: that address is what tells of a double NAT.
AddressAnswer UpnpExternalAddress(int timeoutMs);

// NAT-PMP to the default gateway (UDP port 5351), retried as RFC 6886 says
// within the time-out.
AddressAnswer NatPmpExternalAddress(int timeoutMs);

}  // namespace platform
