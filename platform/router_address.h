// The external address of the router in front of the machine, asked of the
// router itself: UPnP IGD's GetExternalIPAddress (libminiupnpc) and NAT-PMP's
// external address request (libnatpmp). Both block for up to their time-out:
// call them on a worker thread (platform/background.h).
#pragma once

#include <string>
#include <vector>

namespace platform {

struct AddressAnswer {
  bool found = false;
  std::string address;  // dotted IPv4, when found
  std::string error;    // why not, in English for the log
  // What else the log should say of this try, found or not: ASCII lines in
  // English, without a line end.
  std::vector<std::string> notes;
};

// Discovery by SSDP (multicast on the local network), the device description,
// then the SOAP action, all within the one time-out. Only a device on the
// gateway of the route to the Internet is used, and only with a control URL
// on that gateway; answers of other hosts are ignored and named in one note.
// The description and the SOAP answer are read up to 64 KiB each; a longer
// one fails the method. The router's address is asked whatever its
// connection status: a private or shared one is what tells of a double NAT.
AddressAnswer UpnpExternalAddress(int timeoutMs);

// NAT-PMP to the default gateway (UDP port 5351), retried as RFC 6886 says
// within the time-out.
AddressAnswer NatPmpExternalAddress(int timeoutMs);

}  // namespace platform
