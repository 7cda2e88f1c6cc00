// The update list's RFC 2136 and DNS-over-HTTPS parts against a real BIND 9 on
// loopback (tests/support/bind_server.h): an UPDATE signed with TSIG lands, a
// record that holds the address already gets none, a wrong key is refused with
// its RCODE, AAAA and both in one UPDATE; a URL entry's check= asks BIND's
// DNS-over-HTTPS listener and sends nothing when the record is current.
#include <gtest/gtest.h>

#include <QUdpSocket>
#include <chrono>

#include "platform/ipv6_addresses.h"
#include "support/fake_ipv6.h"
#include "settings/globals.h"
#include "support/bind_server.h"
#include "support/http_server.h"
#include "support/session_rig.h"
#include "support/test_ca.h"

namespace {

using tests::FakeIpv6;

using tests::BindServer;
using tests::SessionRig;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The secret as the user part of a URL writes it.
std::string Encoded(std::string secret) {
  for (std::size_t at; (at = secret.find('/')) != std::string::npos;) secret.replace(at, 1, "%2F");
  for (std::size_t at; (at = secret.find('+')) != std::string::npos;) secret.replace(at, 1, "%2B");
  return secret;
}

class DnsUpdateTest : public ::testing::Test {
 protected:
  DnsUpdateTest() { rig.settings.m_bUrl = 1; }

  std::string Entry(const std::string& name, const std::string& options = "", const std::string& secret = "") const {
    return "dnsupdate://" + bind.keyName() + ":" + Encoded(secret.empty() ? bind.secret() : secret) +
           "@127.0.0.1:" + std::to_string(bind.port()) + "/" + name + options;
  }
  std::string Run(const std::string& list) { return rig.RunWithUpdateList(list); }

  BindServer bind{"home IN A 192.0.2.1\nboth IN AAAA 2001:db8::1\n"};
  SessionRig rig;
};

TEST_F(DnsUpdateTest, AnUpdateLandsAndASecondRunSendsNone) {
  EXPECT_EQ(Run(Entry("home.example.test")), "転送成功") << rig.host.log;
  EXPECT_EQ(bind.Query("home.example.test", "A"), "192.0.2.7") << bind.Log();
  EXPECT_TRUE(Contains(rig.host.log, "UPDATE of zone example.test.: NOERROR")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "home.example.test A holds 192.0.2.1, set to 192.0.2.7")) << rig.host.log;
  EXPECT_FALSE(Contains(rig.host.log, bind.secret()));
  const int updates = bind.UpdatesApplied();
  EXPECT_GT(updates, 0);

  EXPECT_EQ(Run(Entry("home.example.test", "?ttl=60")), "転送成功") << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "already holds 192.0.2.7: unchanged")) << rig.host.log;
  EXPECT_EQ(bind.UpdatesApplied(), updates) << "no UPDATE for a current record";

  const std::string state = tests::ReadFile(rig.cwd.file("UPDATE.STA"));
  EXPECT_TRUE(Contains(state, "0 result ")) << state;
  EXPECT_TRUE(Contains(state, " unchanged")) << state;
  EXPECT_FALSE(Contains(state, bind.secret()));
}

// A test of an entry that only looks: the record is queried, no UPDATE sent.
TEST_F(DnsUpdateTest, ATestThatOnlyLooksQueriesAndSendsNoUpdate) {
  tests::WriteFile(rig.cwd.file("UPDATE.LST"), Entry("home.example.test") + "\r\n");
  rig.Url().SetTestEntry(0, true);
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  rig.Url().SetTestEntry(-1);
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "home.example.test A holds 192.0.2.1, set to 192.0.2.7")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "a test sends no UPDATE")) << rig.host.log;
  EXPECT_EQ(bind.Query("home.example.test", "A"), "192.0.2.1");
  EXPECT_EQ(bind.UpdatesApplied(), 0);
}

TEST_F(DnsUpdateTest, ANewNameInAGivenZoneIsAdded) {
  EXPECT_EQ(Run(Entry("new", "?zone=example.test&ttl=120")), "転送成功") << rig.host.log;
  EXPECT_EQ(bind.Query("new.example.test", "A"), "192.0.2.7") << bind.Log();
}

TEST_F(DnsUpdateTest, AWrongKeyIsRefusedWithItsRcode) {
  EXPECT_EQ(Run(Entry("home.example.test", "", "c2VjcmV0IHRoYXQgaXMgbm90IHRoZSBzZXJ2ZXJzIQ==")), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "refused: the server answered NOTAUTH")) << rig.host.log;
  EXPECT_EQ(bind.Query("home.example.test", "A"), "192.0.2.1");
  EXPECT_EQ(bind.UpdatesApplied(), 0);
  EXPECT_FALSE(Contains(rig.host.log, "c2VjcmV0"));
}

TEST_F(DnsUpdateTest, AaaaAndBothInOneUpdate) {
  FakeIpv6 ipv6("2001:db8::77");
  EXPECT_EQ(Run(Entry("home.example.test", "?type=AAAA")), "転送成功") << rig.host.log;
  EXPECT_EQ(bind.Query("home.example.test", "AAAA"), "2001:db8::77");
  EXPECT_EQ(bind.Query("home.example.test", "A"), "192.0.2.1") << "the A record is not the entry's";

  EXPECT_EQ(Run(Entry("both.example.test", "?type=both&alg=hmac-sha256")), "転送成功") << rig.host.log;
  EXPECT_EQ(bind.Query("both.example.test", "A"), "192.0.2.7");
  EXPECT_EQ(bind.Query("both.example.test", "AAAA"), "2001:db8::77");
  std::size_t updates = 0;
  for (std::size_t at = 0; (at = rig.host.log.find("UPDATE of zone", at)) != std::string::npos; ++at) ++updates;
  EXPECT_EQ(updates, 1u) << rig.host.log;
}

// check= asks BIND's own DNS-over-HTTPS listener (HTTP/2 over TLS).
TEST_F(DnsUpdateTest, ACheckOverDnsOverHttpsSendsNothingForACurrentRecord) {
  tests::TrustedCa trust;
  tests::HttpServer dyndns({"200:good 192.0.2.7"});
  const std::string url = dyndns.base() + "/nic/update?hostname=home.example.test&myip=%IPADDRESS%";
  const std::string check = " name=home.example.test check=" + bind.dohUrl();
  // The record holds 192.0.2.1: the update is sent.
  EXPECT_EQ(Run(url + check), "転送成功") << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "home.example.test A holds 192.0.2.1, not 192.0.2.7")) << rig.host.log;
  EXPECT_EQ(dyndns.Requests().size(), 1u);

  // Now it holds the address: nothing is sent, and the run succeeds.
  EXPECT_EQ(Run(Entry("home.example.test")), "転送成功");
  tests::HttpServer untouched({"500:must not be asked"});
  EXPECT_EQ(Run(untouched.base() + "/nic/update?myip=%IPADDRESS%" + check), "転送成功") << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "home.example.test already holds 192.0.2.7: unchanged")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 (URL): unchanged")) << rig.host.log;
}

// A server that never answers ends the entry within the run's time-out, with why.
TEST(DnsUpdateStall, ASilentServerEndsInAReportedFailure) {
  QUdpSocket silent;
  ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
  SessionRig rig;
  rig.settings.m_bUrl = 1;
  g_nTimeoutSec = 2;
  tests::WriteFile(rig.cwd.file("UPDATE.LST"), "dnsupdate://k:c2VjcmV0c2VjcmV0@127.0.0.1:" +
                                                   std::to_string(silent.localPort()) + "/home.example.test\r\n");
  const auto start = std::chrono::steady_clock::now();
  rig.Start();
  EXPECT_TRUE(rig.WaitUntilIdle(20000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  g_nTimeoutSec = kDefaultTimeoutSec;
  EXPECT_EQ(rig.host.Status(), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "RFC 2136 update failed!! home.example.test at 127.0.0.1:")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "the zone of home.example.test is not found: no answer from 127.0.0.1")) << rig.host.log;
}

}  // namespace
