#include "notify/address/address_notes.h"

#include "net/address_class.h"
#include "notify/address/public_address.h"

namespace {

const char kSharedMeaning[] = "behind a carrier's NAT, incoming connections cannot reach this address";

}  // namespace

std::string AdapterAddressNote(std::string_view dotted) {
  const std::optional<std::uint32_t> address = ParseDottedIpv4(dotted);
  if (!address) return {};
  const std::string a(dotted);
  switch (ClassifyIpv4(*address)) {
    case AddressClass::Private:
      return "Warning!!! The adapter address " + a +
             " is private (RFC 1918): it cannot be reached from the Internet.\r\n";
    case AddressClass::Shared:
      return "Warning!!! The adapter address " + a + " is shared (100.64.0.0/10): " + kSharedMeaning + ".\r\n";
    case AddressClass::LinkLocal:
      return "Warning!!! The adapter address " + a + " is link-local (169.254.0.0/16): the adapter got no address.\r\n";
    default: return {};
  }
}

std::string RouterAddressNote(std::string_view method, std::string_view dotted) {
  const std::optional<std::uint32_t> address = ParseDottedIpv4(dotted);
  if (!address) return {};
  // The router methods ask the router itself; the others ask a server on the
  // Internet, which sees the address of the outermost NAT it can see.
  const bool router = method == kMethodUpnp || method == kMethodNatPmp;
  const std::string head = "Warning!!! " + std::string(method) +
                           (router ? ": the router's external address " + std::string(dotted)
                                   : ": the address " + std::string(dotted) + " that the server saw");
  const std::string doubleNat = router ? "a double NAT, " : "";
  switch (ClassifyIpv4(*address)) {
    case AddressClass::Private:
      return head + " is private (RFC 1918): " + doubleNat + "incoming connections cannot reach this machine.\r\n";
    case AddressClass::Shared:
      return head + " is shared (100.64.0.0/10): " + doubleNat + kSharedMeaning + ".\r\n";
    default: return {};
  }
}
