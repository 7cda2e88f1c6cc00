// What a run publishes: the adapter address as before, or the public address
// that a method found (behind a test router in a network namespace of the
// test's own), the run that ends when none is found, and %IPV6ADDRESS%.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "notify/run/transfer_run.h"
#include "platform/ipv6_addresses.h"
#include "support/fake_ipv6.h"
#include "support/ftp_server.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/session_rig.h"
#include "support/temp_dir.h"
#include "support/test_router.h"

namespace {

using tests::FakeIpv6;

using tests::SessionRig;

// One keyword a line: a candidate that does not match runs to the line's end.
const char kPage[] = "%IPADDRESS%\r\n%TAVEK%\r\n[%IPV6ADDRESS%]\r\n";

platform::Ipv6AddressRecord Record(const char* text, std::uint32_t flags = 0) {
  platform::Ipv6AddressRecord r;
  inet_pton(AF_INET6, text, r.address.data());
  r.prefixLength = 64;
  r.flags = flags;
  return r;
}

// The kernel's IPv6 records replaced for the object's life.
TEST(TransferRunAddress, AFileWithoutTheNewKeysPublishesTheAdapterAddressAsBefore) {
  FakeIpv6 ipv6({Record("2001:db8:1::abcd", platform::kIfaTemporary), Record("fd00::1"), Record("2001:db8:1::10")});
  tests::FtpServer ftp;
  SessionRig rig;  // MainSettings as LoadSettings leaves them for such a file
  ASSERT_EQ(rig.settings.m_nAddressSource, 0);
  tests::WriteFile(rig.cwd.file("a.html"), kPage);
  rig.SetFtp(ftp.address(), "a.html");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  // The stable global address, not the temporary or the unique-local one.
  // (Stored in ASCII mode: the server keeps LF line ends.)
  EXPECT_EQ(ftp.File("index.html"), "192.0.2.7\n192.0.2.7\n[2001:db8:1::10]\n");
  EXPECT_EQ(rig.host.log.find("ublic address"), std::string::npos);
}

TEST(TransferRunAddress, ATemporaryIpv6AddressIsPublishedOnlyWhenAllowedAndNoStableOneExists) {
  FakeIpv6 ipv6({Record("2001:db8:1::abcd", platform::kIfaTemporary)});
  for (int allow : {0, 1}) {
    tests::FtpServer ftp;
    SessionRig rig;
    rig.settings.m_bIpv6Temporary = allow;
    tests::WriteFile(rig.cwd.file("a.html"), "[%IPV6ADDRESS%]");
    rig.SetFtp(ftp.address(), "a.html");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(ftp.File("index.html"), allow == 1 ? "[2001:db8:1::abcd]" : "[]");
  }
}

TEST(TransferRunAddress, BehindATestRouterTheRunPublishesTheRoutersExternalAddress) {
  tests::TestRouter router;
  ASSERT_TRUE(router.ok());
  router.StartIgd("203.0.113.5");
  tests::FtpServer ftp;  // on the namespace's own loopback
  SessionRig rig;
  rig.settings.m_strAddress = "10.77.0.1";  // the adapter's private address
  rig.settings.m_nAddressSource = 1;
  rig.settings.m_strPublicMethods = "upnp";
  tests::WriteFile(rig.cwd.file("a.html"), kPage);
  rig.SetFtp(ftp.address(), "a.html");
  rig.Start();
  EXPECT_FALSE(rig.Ftp().Active());  // the run waits for the router, the window does not
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  EXPECT_EQ(ftp.File("index.html"), "203.0.113.5\n203.0.113.5\n[]\n");
  EXPECT_EQ(rig.host.log.rfind("Warning!!! The adapter address 10.77.0.1 is private (RFC 1918): it cannot be "
                               "reached from the Internet.\r\n"
                               "Public address 203.0.113.5 found by upnp.\r\n"
                               "Starting FTP Connection.\r\n",
                               0),
            0u)
      << rig.host.log;
}

// Another LAN host that answers the discovery before the router: its address
// is not what goes out, and the log names the host that was ignored.
TEST(TransferRunAddress, AnotherHostsIgdIsIgnoredAndNamedInTheLog) {
  tests::TestRouter router;
  ASSERT_TRUE(router.ok());
  router.StartOtherIgd("6.6.6.6", {"delay=0"});
  router.StartIgd("203.0.113.5", std::vector<std::string>{"ok", "delay=400"});
  tests::FtpServer ftp;
  SessionRig rig;
  rig.settings.m_strAddress = "10.77.0.1";
  rig.settings.m_nAddressSource = 1;
  rig.settings.m_strPublicMethods = "upnp";
  tests::WriteFile(rig.cwd.file("a.html"), kPage);
  rig.SetFtp(ftp.address(), "a.html");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  EXPECT_EQ(ftp.File("index.html"), "203.0.113.5\n203.0.113.5\n[]\n");
  EXPECT_NE(rig.host.log.find("Warning!!! upnp: ignored the SSDP answers of 10.77.0.3, which name no device on the "
                              "gateway 10.77.0.2.\r\nPublic address 203.0.113.5 found by upnp.\r\n"),
            std::string::npos)
      << rig.host.log;
}

TEST(TransferRunAddress, NoPublicAddressEndsTheRunAsAFailedLookupWithoutASession) {
  tests::FtpServer ftp;
  tests::ServerProcess stun("stun_peer.py", {"silent"});
  SessionRig rig;
  rig.settings.m_nAddressSource = 1;
  rig.settings.m_strPublicMethods = "stun";
  rig.settings.m_strStunServer = stun.address();
  tests::WriteFile(rig.cwd.file("a.html"), kPage);
  rig.SetFtp(ftp.address(), "a.html");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "IPｱﾄﾞﾚｽ不正");
  EXPECT_EQ(rig.host.log, "Public address: stun failed: " + stun.address() + ": no answer within 3000 ms.\r\n"
                          "Warning!!! Can't find the public address (tried: stun).\r\n");
  EXPECT_EQ(rig.host.events, (std::vector<std::string>{"tray failure", "sound "}));
  EXPECT_TRUE(ftp.Commands().empty());
  EXPECT_EQ(rig.run.ResultFlags(), 0);
}

// With the public address chosen, the adapter entry is not what goes out: a
// placeholder there does not stop the run; the cancel drops the lookup.
TEST(TransferRunAddress, TheCancelDuringTheLookupEndsTheRun) {
  tests::ServerProcess stun("stun_peer.py", {"silent"});
  SessionRig rig;
  rig.settings.m_strAddress = "0.0.0.0";
  rig.settings.m_nAddressSource = 1;
  rig.settings.m_strPublicMethods = "stun";
  rig.settings.m_strStunServer = stun.address();
  rig.SetFtp("127.0.0.1:1", "a.html");
  rig.Start();
  EXPECT_TRUE(rig.run.TransferBusy());
  rig.run.CancelRun();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送ｷｬﾝｾﾙ");
  tests::WaitFor([] { return false; }, 3500);  // the dropped lookup's end changes nothing
  EXPECT_EQ(rig.host.log, "");
  EXPECT_EQ(rig.host.statuses.size(), 1u);
}

}  // namespace
