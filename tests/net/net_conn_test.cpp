// The lookup half of CNetConn: dotted names start nothing, other names come back
// as WM_HOST_RESOLVED with the handle, and GetAddressText reads the result.
#include "net/net_conn.h"

#include <gtest/gtest.h>

#include <QSysInfo>
#include <cstring>
#include <memory>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "support/fake_adapters.h"
#include "support/message_recorder.h"
#include "support/modal.h"

namespace {

using tests::FakeAdapters;
using tests::MessageRecorder;

const std::string kNotDefined = "IP adress is not defined.";

TEST(NetConn, AnswersNotDefinedBeforeAnyLookup) {
  CNetConn conn;
  EXPECT_EQ(conn.GetAddressText(0), kNotDefined);
  EXPECT_EQ(conn.GetAddressText(1), kNotDefined);
}

TEST(NetConn, StartsNothingForADottedAddress) {
  MessageRecorder owner;
  CNetConn conn;
  conn.m_hWndOwner = &owner;
  conn.m_hostBuf[0] = 0x33;  // a dotted name leaves the last result as it is
  EXPECT_EQ(conn.Lookup("192.0.2.1"), 0u);
  EXPECT_EQ(conn.m_hostBuf[0], 0x33);
  tests::WaitFor([] { return false; }, 50);
  EXPECT_TRUE(owner.messages.empty());
}

TEST(NetConn, LooksUpANameAndReadsItsAddressesInOrder) {
  FakeAdapters adapters({"10.0.0.12", "10.0.0.1"});
  MessageRecorder owner;
  CNetConn conn;
  conn.m_hWndOwner = &owner;
  std::memset(conn.m_hostBuf, 0x77, sizeof conn.m_hostBuf);  // cleared when the lookup starts
  const std::uint32_t handle = conn.Lookup(QSysInfo::machineHostName().toStdString());
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(conn.GetAddressText(0), kNotDefined);
  ASSERT_TRUE(tests::WaitFor([&] { return !owner.messages.empty(); }));
  EXPECT_EQ(owner.messages[0].message, WM_HOST_RESOLVED);
  EXPECT_EQ(owner.messages[0].wParam, handle);
  EXPECT_EQ(conn.GetAddressText(0), "10.0.0.12");
  EXPECT_EQ(conn.GetAddressText(1), "10.0.0.1");
  EXPECT_EQ(conn.GetAddressText(2), kNotDefined);
}

TEST(NetConn, LooksUpTheBroadcastAddressAsAName) {
  MessageRecorder owner;
  CNetConn conn;
  conn.m_hWndOwner = &owner;
  const std::uint32_t handle = conn.Lookup("255.255.255.255");
  EXPECT_NE(handle, 0u);
  ASSERT_TRUE(tests::WaitFor([&] { return owner.CountFor(handle) == 1; }));
  EXPECT_EQ(conn.GetAddressText(0), "255.255.255.255");
}

TEST(NetConn, AFailedLookupLeavesNoAddress) {
  FakeAdapters adapters{FakeAdapters::Unreadable{}};
  MessageRecorder owner;
  CNetConn conn;
  conn.m_hWndOwner = &owner;
  const std::uint32_t handle = conn.Lookup("");
  ASSERT_TRUE(tests::WaitFor([&] { return owner.CountFor(handle) == 1; }));
  EXPECT_EQ(conn.GetAddressText(0), kNotDefined);
}

TEST(NetConn, AnInstanceDestroyedWithALookupPendingIsNotWrittenTo) {
  FakeAdapters adapters({"10.0.0.1"});
  MessageRecorder owner;
  auto conn = std::make_unique<CNetConn>();
  conn->m_hWndOwner = &owner;
  const std::uint32_t gone = conn->Lookup("");
  conn.reset();
  CNetConn other;
  other.m_hWndOwner = &owner;
  const std::uint32_t handle = other.Lookup("");
  ASSERT_TRUE(tests::WaitFor([&] { return owner.CountFor(handle) == 1; }));
  tests::WaitFor([] { return false; }, 100);
  EXPECT_EQ(owner.CountFor(gone), 0);
}

}  // namespace
