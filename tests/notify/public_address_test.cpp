// Finding the public address with real peers: a test router (UPnP IGD and
// NAT-PMP responders in a network namespace of the test's own), Debian's STUN
// server and a scripted STUN peer on loopback, and an HTTP(S) echo service on
// loopback; the methods' failures and the lookup that runs off the GUI thread.
#include "notify/address/public_address.h"

#include <gtest/gtest.h>

#include "notify/address/stun_client.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/test_ca.h"
#include "support/test_router.h"

namespace {

using tests::ServerProcess;
using tests::TestRouter;

PublicAddressOptions Options(const std::string& methods, int timeoutMs = 1500) {
  PublicAddressOptions o;
  o.methods = ParseAddressMethods(methods).methods;
  o.methodTimeoutMs = timeoutMs;
  return o;
}

std::string Log(const PublicAddressResult& r) {
  std::string all;
  for (const std::string& line : r.log) all += line;
  return all;
}

std::string EchoUrl(const ServerProcess& server, const char* scheme = "http") {
  return std::string(scheme) + "://" + (std::string(scheme) == "https" ? "localhost" : "127.0.0.1") + ":" +
         std::to_string(server.port()) + "/";
}

TEST(AddressMethods, ReadsTheListInOrderAndSetsUnknownNamesApart) {
  const struct {
    const char* text;
    std::vector<std::string> methods;
    std::vector<std::string> unknown;
  } cases[] = {
      {"upnp;natpmp", {"upnp", "natpmp"}, {}},
      {"", {}, {}},
      {" stun ; HTTP;;upnp;", {"stun", "http", "upnp"}, {}},
      {"natpmp;upnp;natpmp", {"natpmp", "upnp"}, {}},
      {"upnp;dns;pcp", {"upnp"}, {"dns", "pcp"}},
      {"upnp,natpmp", {}, {"upnp,natpmp"}},
  };
  for (const auto& c : cases) {
    const AddressMethods m = ParseAddressMethods(c.text);
    EXPECT_EQ(m.methods, c.methods) << c.text;
    EXPECT_EQ(m.unknown, c.unknown) << c.text;
  }
}

TEST(PublicAddress, UpnpGivesTheRoutersExternalAddress) {
  TestRouter router;
  ASSERT_TRUE(router.ok());
  router.StartIgd("203.0.113.5");
  const PublicAddressResult r = FindPublicAddress(Options("upnp", 2000));
  EXPECT_TRUE(r.found) << Log(r);
  EXPECT_EQ(r.address, "203.0.113.5");
  EXPECT_EQ(r.method, "upnp");
  EXPECT_EQ(Log(r), "Public address 203.0.113.5 found by upnp.\r\n");
}

// A router whose own external address is private or shared sits behind
// another NAT: each is logged and the next method is tried, up to one that
// sees the address the Internet sees.
TEST(PublicAddress, ADoubleNatIsLoggedAndTheNextMethodTried) {
  TestRouter router;
  ASSERT_TRUE(router.ok());
  router.StartIgd("192.168.100.2");  // the library counts this IGD as "not connected"
  router.StartNatPmp("100.64.7.7");
  ServerProcess echo("echo_server.py", {"203.0.113.9\\n"});
  PublicAddressOptions o = Options("upnp;natpmp;http", 2000);
  o.echoUrl = EchoUrl(echo);
  const PublicAddressResult r = FindPublicAddress(o);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.address, "203.0.113.9");
  EXPECT_EQ(r.method, "http");
  EXPECT_EQ(Log(r),
            "Warning!!! upnp: the router's external address 192.168.100.2 is private (RFC 1918): a double NAT, "
            "incoming connections cannot reach this machine.\r\n"
            "Warning!!! natpmp: the router's external address 100.64.7.7 is shared (100.64.0.0/10): a double NAT, "
            "behind a carrier's NAT, incoming connections cannot reach this address.\r\n"
            "Public address 203.0.113.9 found by http.\r\n");
}

TEST(PublicAddress, RouterMethodsThatFailSayWhyAndTheLastLineNamesThemAll) {
  {
    // No IGD; a NAT-PMP gateway that reads and never answers, then none at all.
    TestRouter silent;
    ASSERT_TRUE(silent.ok());
    silent.StartNatPmp("203.0.113.5", "silent");
    const PublicAddressResult r = FindPublicAddress(Options("upnp;natpmp", 1000));
    EXPECT_FALSE(r.found);
    EXPECT_EQ(Log(r),
              "Public address: upnp failed: no UPnP device answered the discovery.\r\n"
              "Public address: natpmp failed: the gateway did not answer within 1000 ms.\r\n"
              "Warning!!! Can't find the public address (tried: upnp, natpmp).\r\n");
  }
  {
    TestRouter closed;
    ASSERT_TRUE(closed.ok());
    const PublicAddressResult r = FindPublicAddress(Options("natpmp", 1000));
    EXPECT_EQ(r.log.front(), "Public address: natpmp failed: the gateway does not speak NAT-PMP.\r\n");
  }
  {
    // Answers that are no address of the machine: the router's text is not
    // logged unless it is a dotted address.
    TestRouter router;
    ASSERT_TRUE(router.ok());
    router.StartIgd("300.1.2.3");
    router.StartNatPmp("224.0.0.1");
    const PublicAddressResult r = FindPublicAddress(Options("upnp;natpmp", 1500));
    EXPECT_FALSE(r.found);
    ASSERT_EQ(r.log.size(), 3u) << Log(r);
    EXPECT_EQ(r.log[0], "Public address: upnp failed: the answer is no IPv4 address.\r\n");
    EXPECT_EQ(r.log[1], "Public address: natpmp failed: it answered 224.0.0.1, which is no address of this machine "
                        "on the Internet.\r\n");
  }
  for (const char* mode : {"garbage", "refuse"}) {
    TestRouter router;
    ASSERT_TRUE(router.ok());
    router.StartIgd("203.0.113.5", mode);
    router.StartNatPmp("203.0.113.5", mode);
    const PublicAddressResult r = FindPublicAddress(Options("upnp;natpmp", 1000));
    EXPECT_FALSE(r.found) << mode;
    ASSERT_EQ(r.log.size(), 3u) << Log(r);
    EXPECT_EQ(r.log[0].rfind("Public address: upnp failed: the router", 0), 0u) << r.log[0];
    EXPECT_EQ(r.log[1].rfind("Public address: natpmp failed: ", 0), 0u) << mode;
    if (std::string(mode) == "refuse") {
      EXPECT_NE(r.log[1].find("network failure"), std::string::npos) << r.log[1];
    }
  }
}

TEST(PublicAddress, StunAsksARealServer) {
  ServerProcess stund("stund_server.py", {});
  const platform::AddressAnswer answer = StunMappedAddress(stund.address(), 2000);
  EXPECT_TRUE(answer.found) << answer.error;
  EXPECT_EQ(answer.address, "127.0.0.1");  // what the server saw of us on loopback
  // As the public address, loopback is no answer.
  PublicAddressOptions o = Options("stun");
  o.stunServer = stund.address();
  const PublicAddressResult r = FindPublicAddress(o);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.log.front(),
            "Public address: stun failed: it answered 127.0.0.1, which is no address of this machine on the "
            "Internet.\r\n");
}

TEST(PublicAddress, StunAnswersOtherThanAnAddress) {
  const struct {
    std::vector<std::string> peer;
    const char* line;
  } cases[] = {
      {{"silent"}, "Public address: stun failed: 127.0.0.1:PORT: no answer within 1200 ms.\r\n"},
      // Noise and a response of another transaction are not the answer.
      {{"garbage"}, "Public address: stun failed: 127.0.0.1:PORT: no answer within 1200 ms.\r\n"},
      {{"error"}, "Public address: stun failed: the server answered error 400 Bad Request.\r\n"},
      {{"mapped", "10.1.2.3"},
       "Warning!!! stun: the address 10.1.2.3 that the server saw is private (RFC 1918): incoming connections "
       "cannot reach this machine.\r\n"},
      {{"mapped", "198.51.100.77"}, "Public address 198.51.100.77 found by stun.\r\n"},
  };
  for (const auto& c : cases) {
    ServerProcess peer("stun_peer.py", c.peer);
    PublicAddressOptions o = Options("stun", 1200);
    o.stunServer = peer.address();
    const PublicAddressResult r = FindPublicAddress(o);
    std::string expected = c.line;
    if (const auto at = expected.find("PORT"); at != std::string::npos) {
      expected.replace(at, 4, std::to_string(peer.port()));
    }
    EXPECT_EQ(r.log.front(), expected) << c.peer[0];
    EXPECT_EQ(r.found, c.peer.size() == 2 && c.peer[1] == "198.51.100.77");
  }
  const PublicAddressResult unset = FindPublicAddress(Options("stun"));
  EXPECT_EQ(unset.log.front(), "Public address: stun failed: no STUN server set (host:port).\r\n");
}

TEST(PublicAddress, HttpEchoAnswers) {
  const struct {
    std::vector<std::string> server;
    const char* expected;  // the address found, or the start of the failure line
  } cases[] = {
      {{"203.0.113.9\\n"}, "203.0.113.9"},
      {{"<html>203.0.113.9</html>"}, "Public address: http failed: the answer is not an IPv4 address.\r\n"},
      {{"203.0.113.9", "status500"}, "Public address: http failed: HTTP status 500.\r\n"},
      {{"203.0.113.9", "stall"}, "Public address: http failed: no answer within 1200 ms.\r\n"},
      {{std::string(2000, '1')}, "Public address: http failed: the answer is longer than 1024 bytes.\r\n"},
  };
  for (const auto& c : cases) {
    ServerProcess echo("echo_server.py", c.server);
    PublicAddressOptions o = Options("http", 1200);
    o.echoUrl = EchoUrl(echo);
    const PublicAddressResult r = FindPublicAddress(o);
    if (r.found) {
      EXPECT_EQ(r.address, c.expected);
    } else {
      EXPECT_EQ(r.log.front(), c.expected) << c.server[0].substr(0, 20);
    }
  }
  PublicAddressOptions bad = Options("http");
  bad.echoUrl = "ftp://127.0.0.1/";
  EXPECT_EQ(FindPublicAddress(bad).log.front(), "Public address: http failed: not an http:// or https:// URL.\r\n");
}

TEST(PublicAddress, HttpsEchoIsTrustedOnlyWithItsCertificateAuthority) {
  const tests::TestCa& ca = tests::TestCa::Shared();
  ServerProcess echo("echo_server.py", {"203.0.113.10", "tls", ca.localhost().cert, ca.localhost().key});
  PublicAddressOptions o = Options("http", 3000);
  o.echoUrl = EchoUrl(echo, "https");
  {
    const PublicAddressResult untrusted = FindPublicAddress(o);
    EXPECT_FALSE(untrusted.found);
    EXPECT_EQ(untrusted.log.front(), "Public address: http failed: certificate issuer is unknown.\r\n");
  }
  tests::TrustedCa trusted;
  const PublicAddressResult r = FindPublicAddress(o);
  EXPECT_TRUE(r.found) << Log(r);
  EXPECT_EQ(r.address, "203.0.113.10");
}

TEST(PublicAddressLookup, HandsTheResultToTheGuiThreadAndDropsItWhenCancelled) {
  ServerProcess echo("echo_server.py", {"203.0.113.11"});
  PublicAddressOptions o = Options("http");
  o.echoUrl = EchoUrl(echo);
  PublicAddressLookup lookup;
  int calls = 0;
  PublicAddressResult got;
  lookup.Start(o, [&](const PublicAddressResult& r) {
    ++calls;
    got = r;
  });
  EXPECT_TRUE(lookup.Busy());
  EXPECT_EQ(calls, 0);  // never at once: the window goes on meanwhile
  ASSERT_TRUE(tests::WaitFor([&] { return calls == 1; }));
  EXPECT_FALSE(lookup.Busy());
  EXPECT_EQ(got.address, "203.0.113.11");

  // A cancelled lookup, and one replaced by a newer one, report nothing.
  int cancelled = 0;
  lookup.Start(o, [&](const PublicAddressResult&) { ++cancelled; });
  lookup.Cancel();
  EXPECT_FALSE(lookup.Busy());
  lookup.Start(o, [&](const PublicAddressResult&) { ++cancelled; });
  lookup.Start(o, [&](const PublicAddressResult&) { ++calls; });
  ASSERT_TRUE(tests::WaitFor([&] { return calls == 2; }));
  tests::WaitFor([] { return false; }, 500);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(calls, 2);
}

}  // namespace
