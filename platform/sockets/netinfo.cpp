#include "platform/netinfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/sockets/replaceable_source.h"

namespace platform {
namespace {

ReplaceableSource<AdapterAddresses> g_source;

}  // namespace

AdapterAddresses SystemAdapterAddresses() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::vector<std::uint32_t> addresses;
  for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    const unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    addresses.push_back(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
  }
  freeifaddrs(list);
  return addresses;
}

AdapterAddresses GetAdapterAddresses() { return g_source.Get(SystemAdapterAddresses); }

AdapterSource SetAdapterSource(AdapterSource source) { return g_source.Set(std::move(source)); }

}  // namespace platform
