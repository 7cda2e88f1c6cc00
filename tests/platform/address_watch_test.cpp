// The kernel's address announcements, in a network namespace of the test's
// own: an IPv4 or IPv6 address added or removed on a veth interface posts the
// watch's message, a route change does not, and a stopped watch posts nothing.
#include "platform/address_watch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/message_recorder.h"
#include "support/own_network.h"

namespace {

const tests::OwnNetwork kNetwork;
constexpr UINT kMessage = 0x7321;

// Processes messages until one has arrived or ms have passed; the count.
int MessagesWithin(tests::MessageRecorder& window, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (window.messages.empty() && timer.elapsed() < ms) platform::ProcessPendingMessages();
  platform::ProcessPendingMessages();
  const int n = static_cast<int>(window.messages.size());
  window.messages.clear();
  return n;
}

TEST(AddressWatch, PostsOnceForEachAddressAddedOrRemovedAndNotForARoute) {
  ASSERT_TRUE(kNetwork.Ready()) << kNetwork.Error();
  tests::MessageRecorder window;
  platform::AddressWatch watch;
  std::string error;
  ASSERT_TRUE(watch.Start(&window, kMessage, &error)) << error;
  EXPECT_TRUE(watch.Running());
  MessagesWithin(window, 300);  // the link-local addresses of the veth pair coming up

  for (const char* change : {"addr add 192.0.2.7/24 dev tv0", "addr del 192.0.2.7/24 dev tv0",
                             "-6 addr add 2001:db8::7/64 dev tv0 nodad", "-6 addr del 2001:db8::7/64 dev tv0"}) {
    ASSERT_TRUE(tests::Ip(change)) << change;
    EXPECT_EQ(MessagesWithin(window, 5000), 1) << change;
    ASSERT_EQ(window.messages.size(), 0u);
  }

  ASSERT_TRUE(tests::Ip("addr add 192.0.2.7/24 dev tv0"));
  ASSERT_EQ(MessagesWithin(window, 5000), 1);
  ASSERT_TRUE(tests::Ip("route add 198.51.100.0/24 via 192.0.2.1 dev tv0"));
  EXPECT_EQ(MessagesWithin(window, 500), 0) << "a route is not an address";

  // Many changes before the window gets to read them: fewer messages than
  // changes, and never none.
  ASSERT_TRUE(tests::Ip("-batch - <<'EOF'\naddr add 192.0.2.8/24 dev tv0\naddr add 192.0.2.9/24 dev tv0\n"
                        "addr add 192.0.2.10/24 dev tv0\naddr add 192.0.2.11/24 dev tv0\nEOF"));
  const int burst = MessagesWithin(window, 5000);
  EXPECT_GE(burst, 1);
  EXPECT_LE(burst, 4);

  watch.Stop();
  EXPECT_FALSE(watch.Running());
  ASSERT_TRUE(tests::Ip("addr del 192.0.2.7/24 dev tv0"));
  EXPECT_EQ(MessagesWithin(window, 500), 0) << "a stopped watch";
  ASSERT_TRUE(tests::Ip("addr flush dev tv0"));
}

}  // namespace
