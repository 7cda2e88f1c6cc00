// Reading the kernel's batches of route-netlink messages: the address messages
// counted, the others skipped, and a batch cut short or lying about its
// lengths read safely up to where it breaks.
#include "platform/sockets/netlink_events.h"

#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/netlink_message.h"

namespace {

// A batch of messages of the given types, each with a body of bodyBytes
// (padded to the netlink alignment).
std::vector<std::uint8_t> Batch(const std::vector<std::uint16_t>& types, std::size_t bodyBytes = sizeof(ifaddrmsg)) {
  std::vector<std::uint8_t> bytes;
  const std::vector<std::uint8_t> body(bodyBytes, 0);
  for (const std::uint16_t type : types) tests::AppendNetlinkMessage(bytes, type, 0, body);
  return bytes;
}

void SetLength(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t length) {
  std::memcpy(bytes.data() + at, &length, sizeof length);
}

TEST(NetlinkEvents, CountsTheAddressMessagesOfABatchAndSkipsTheOthers) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> types;
    int added, removed;
  };
  for (const Case& c : std::vector<Case>{
           {"one new address", {RTM_NEWADDR}, 1, 0},
           {"one removed address", {RTM_DELADDR}, 0, 1},
           {"a reconnect", {RTM_DELADDR, RTM_NEWADDR, RTM_NEWADDR}, 2, 1},
           {"links and routes only", {RTM_NEWLINK, RTM_NEWROUTE, RTM_DELROUTE}, 0, 0},
           {"a dump's end", {RTM_NEWADDR, NLMSG_DONE}, 1, 0},
           {"an error message", {NLMSG_ERROR}, 0, 0},
           {"nothing", {}, 0, 0},
       }) {
    const platform::AddressEvents e = platform::ParseAddressEvents(Batch(c.types));
    EXPECT_EQ(e.added, c.added) << c.what;
    EXPECT_EQ(e.removed, c.removed) << c.what;
    EXPECT_FALSE(e.malformed) << c.what;
    EXPECT_EQ(e.Any(), c.added + c.removed > 0) << c.what;
  }
}

TEST(NetlinkEvents, ABrokenBatchIsReadUpToWhereItBreaks) {
  // A last message without its padding still counts.
  std::vector<std::uint8_t> unpadded = Batch({RTM_NEWADDR, RTM_DELADDR}, 5);
  unpadded.resize(unpadded.size() - 3);
  EXPECT_EQ(platform::ParseAddressEvents(unpadded).removed, 1);
  EXPECT_FALSE(platform::ParseAddressEvents(unpadded).malformed);

  const std::size_t second = NLMSG_SPACE(sizeof(ifaddrmsg));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int added;
  };
  std::vector<Case> cases;
  cases.push_back({"shorter than a header", std::vector<std::uint8_t>(7, 0), 0});
  std::vector<std::uint8_t> tail = Batch({RTM_NEWADDR});
  tail.resize(tail.size() + 4, 0);
  cases.push_back({"a tail shorter than a header", tail, 1});
  std::vector<std::uint8_t> tooLong = Batch({RTM_NEWADDR, RTM_NEWADDR});
  SetLength(tooLong, second, 0x7fffffff);
  cases.push_back({"a length past the batch", tooLong, 1});
  std::vector<std::uint8_t> zero = Batch({RTM_NEWADDR, RTM_NEWADDR});
  SetLength(zero, 0, 0);
  cases.push_back({"a length of 0 (which would loop for ever)", zero, 0});
  std::vector<std::uint8_t> small = Batch({RTM_NEWADDR, RTM_NEWADDR});
  SetLength(small, second, sizeof(nlmsghdr) - 1);
  cases.push_back({"a length below the header's", small, 1});
  for (const Case& c : cases) {
    const platform::AddressEvents e = platform::ParseAddressEvents(c.bytes);
    EXPECT_TRUE(e.malformed) << c.what;
    EXPECT_EQ(e.added, c.added) << c.what;
  }
}

}  // namespace
