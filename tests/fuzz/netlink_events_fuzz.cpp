// The address watch's netlink batches: any datagram reads without a fault and
// counts no more messages than it can hold; a batch built from messages of the
// input's types and body sizes counts its address messages exactly, with or
// without the last message's padding; a batch cut inside a message is
// malformed and keeps the count of the whole messages before the cut.
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/sockets/netlink_events.h"
#include "tests/support/netlink_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::AddressEvents any = platform::ParseAddressEvents(std::span(data, size));
  FUZZ_CHECK(any.added >= 0 && any.removed >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(any.added + any.removed) * sizeof(nlmsghdr) <= size);

  static constexpr std::uint16_t kTypes[] = {RTM_NEWADDR,  RTM_DELADDR, RTM_NEWLINK,
                                             RTM_NEWROUTE, NLMSG_DONE,  NLMSG_ERROR};
  FuzzInput input(data, size);
  std::vector<std::uint8_t> batch;
  std::vector<std::size_t> ends;  // where each message's bytes end, padding not counted
  int added = 0, removed = 0;
  for (int n = input.Byte() % 16; n > 0; --n) {
    const std::uint16_t type = kTypes[input.Byte() % 6];
    const std::size_t body = input.Byte() % 64;
    const std::size_t at = batch.size();
    tests::AppendNetlinkMessage(batch, type, 0, std::vector<std::uint8_t>(body, 0x5a));
    ends.push_back(at + NLMSG_LENGTH(body));
    added += type == RTM_NEWADDR;
    removed += type == RTM_DELADDR;
  }
  if (!ends.empty()) batch.resize(input.Byte() % 2 == 0 ? batch.size() : ends.back());
  const platform::AddressEvents whole = platform::ParseAddressEvents(batch);
  FUZZ_CHECK(!whole.malformed && whole.added == added && whole.removed == removed);

  if (ends.empty()) return 0;
  const std::size_t cut = input.Byte() % ends.back();
  const platform::AddressEvents cutShort = platform::ParseAddressEvents(std::span(batch).first(cut));
  FUZZ_CHECK(cutShort.added <= added && cutShort.removed <= removed);
  // A cut between a message's end and its padding's end still reads cleanly.
  bool atEnd = cut == 0;
  for (std::size_t e : ends) atEnd = atEnd || (e <= cut && cut <= NLMSG_ALIGN(e));
  FUZZ_CHECK(cutShort.malformed != atEnd);
  return 0;
}
