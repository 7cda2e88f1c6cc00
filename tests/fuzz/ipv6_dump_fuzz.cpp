// The kernel's RTM_GETADDR answer for the IPv6 addresses: any datagram reads
// without a fault or a read past it; an answer built from records of the
// input's, with a message of another request and one of another family among
// them, gives exactly those records back, and its NLMSG_DONE ends the dump.
#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/sockets/ipv6_dump.h"
#include "tests/support/netlink_message.h"

namespace {

using platform::Ipv6AddressRecord;
using platform::Ipv6DumpStep;

constexpr std::uint32_t kSequence = 1;

// An RTM_NEWADDR message as the kernel writes it for a record.
std::vector<std::uint8_t> Message(const Ipv6AddressRecord& r, std::uint32_t sequence, std::uint8_t family) {
  ifaddrmsg ifa{};
  ifa.ifa_family = family;
  ifa.ifa_prefixlen = static_cast<std::uint8_t>(r.prefixLength);
  ifa.ifa_flags = static_cast<std::uint8_t>(r.flags);
  ifa.ifa_scope = static_cast<std::uint8_t>(r.scope);
  ifa.ifa_index = static_cast<std::uint32_t>(r.interfaceIndex);
  std::vector<std::uint8_t> body(sizeof ifa);
  std::memcpy(body.data(), &ifa, sizeof ifa);
  tests::AppendRouteAttribute(body, IFA_ADDRESS, r.address.data(), r.address.size());
  tests::AppendRouteAttribute(body, IFA_FLAGS, &r.flags, sizeof r.flags);
  ifa_cacheinfo info{};
  info.ifa_prefered = r.preferredLifetime;
  info.ifa_valid = r.validLifetime;
  tests::AppendRouteAttribute(body, IFA_CACHEINFO, &info, sizeof info);
  std::vector<std::uint8_t> out;
  tests::AppendNetlinkMessage(out, RTM_NEWADDR, sequence, body, NLM_F_MULTI);
  return out;
}

bool Same(const Ipv6AddressRecord& a, const Ipv6AddressRecord& b) {
  return a.address == b.address && a.prefixLength == b.prefixLength && a.scope == b.scope && a.flags == b.flags &&
         a.preferredLifetime == b.preferredLifetime && a.validLifetime == b.validLifetime &&
         a.interfaceIndex == b.interfaceIndex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Ipv6AddressRecord> any;
  (void)platform::ReadIpv6Dump(std::span(data, size), kSequence, any);
  FUZZ_CHECK(any.size() * NLMSG_LENGTH(sizeof(ifaddrmsg)) <= size);

  FuzzInput input(data, size);
  std::vector<Ipv6AddressRecord> records;
  std::vector<std::uint8_t> dump;
  for (int n = input.Byte() % 6; n > 0; --n) {
    Ipv6AddressRecord r;
    for (std::uint8_t& b : r.address) b = input.Byte();
    r.prefixLength = input.Byte() % 129;
    r.scope = input.Byte();
    r.flags = static_cast<std::uint32_t>(input.Byte() << 8 | input.Byte());
    r.preferredLifetime = static_cast<std::uint32_t>(input.Byte()) * 0x01010101u;
    r.validLifetime = static_cast<std::uint32_t>(input.Byte()) * 0x01010101u;
    r.interfaceIndex = input.Byte();
    // The record, then the same of another request and as an IPv4 address: skipped.
    for (const auto& [sequence, family] :
         {std::pair{kSequence, AF_INET6}, {kSequence + 1, AF_INET6}, {kSequence, AF_INET}}) {
      const std::vector<std::uint8_t> m = Message(r, sequence, static_cast<std::uint8_t>(family));
      dump.insert(dump.end(), m.begin(), m.end());
    }
    records.push_back(r);
  }
  const bool withDone = input.Byte() % 2 == 0;
  if (withDone) tests::AppendNetlinkMessage(dump, NLMSG_DONE, kSequence, std::vector<std::uint8_t>(sizeof(int), 0));
  std::vector<Ipv6AddressRecord> read;
  FUZZ_CHECK(platform::ReadIpv6Dump(dump, kSequence, read) == (withDone ? Ipv6DumpStep::Done : Ipv6DumpStep::More));
  FUZZ_CHECK(read.size() == records.size());
  for (std::size_t i = 0; i < records.size(); ++i) FUZZ_CHECK(Same(read[i], records[i]));
  return 0;
}
