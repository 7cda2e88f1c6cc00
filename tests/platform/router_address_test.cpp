// The router's UPnP IGD asked in a network namespace of the test's own: the
// gateway's IGD and another LAN host's (support/test_router.h), answers over
// the size cap, and routers that fail or stay silent.
#include "platform/router_address.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "support/test_router.h"

namespace {

using tests::TestRouter;

const std::string kIgnoredOther =
    "upnp: ignored the SSDP answers of 10.77.0.3, which name no device on the gateway 10.77.0.2";

// The method's answer and how long it took.
struct Timed {
  platform::AddressAnswer answer;
  std::chrono::milliseconds took;
};

Timed Ask(int timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  Timed t{platform::UpnpExternalAddress(timeoutMs), {}};
  t.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return t;
}

// Another host answering SSDP with an IGD of its own is never used, whether it
// answers before the gateway or after it, and is named once however many
// searches it answered.
TEST(UpnpExternalAddress, OnlyTheGatewaysDeviceIsAsked) {
  const struct {
    const char* gatewayDelay;
    const char* otherDelay;
    bool otherNamed;  // the gateway's answer ends the search: a later one is not read
  } cases[] = {
      {"delay=400", "delay=0", true},
      {"delay=0", "delay=400", false},
  };
  for (const auto& c : cases) {
    TestRouter router;
    ASSERT_TRUE(router.ok());
    router.StartOtherIgd("6.6.6.6", {c.otherDelay});
    router.StartIgd("203.0.113.5", std::vector<std::string>{"ok", c.gatewayDelay});
    const platform::AddressAnswer a = Ask(2500).answer;
    EXPECT_TRUE(a.found) << a.error;
    EXPECT_EQ(a.address, "203.0.113.5") << c.otherDelay;
    EXPECT_EQ(a.notes, c.otherNamed ? std::vector<std::string>{kIgnoredOther} : std::vector<std::string>{});
  }
  // Without the gateway's own device there is no answer.
  TestRouter router;
  ASSERT_TRUE(router.ok());
  router.StartOtherIgd("6.6.6.6");
  const Timed t = Ask(1000);
  EXPECT_FALSE(t.answer.found);
  EXPECT_EQ(t.answer.error, "no UPnP device on the gateway 10.77.0.2 answered the discovery");
  EXPECT_EQ(t.answer.notes, std::vector<std::string>{kIgnoredOther});
  EXPECT_LT(t.took.count(), 1500);
}

// A description that points the control URL at another host (itself or by
// its URLBase) is not followed there.
TEST(UpnpExternalAddress, TheControlUrlMustBeOnTheGateway) {
  for (const char* option : {"control=", "urlbase="}) {
    TestRouter router;
    ASSERT_TRUE(router.ok());
    const int otherPort = router.StartOtherIgd("6.6.6.6");
    const std::string other = std::string("http://") + TestRouter::kOtherHost + ":" + std::to_string(otherPort);
    router.StartIgd("203.0.113.5",
                    std::vector<std::string>{option + other + (option[0] == 'c' ? "/ctl" : "/")});
    const platform::AddressAnswer a = Ask(1500).answer;
    EXPECT_FALSE(a.found) << option << " " << a.address;
    EXPECT_EQ(a.error, "the gateway's description names a control URL off the gateway") << option;
  }
}

// The description and the SOAP answer are read up to the cap and within the
// method's time-out; a description that never comes ends with the time-out.
TEST(UpnpExternalAddress, AnswersOverTheCapOrLateFailTheMethod) {
  const struct {
    const char* mode;
    const char* error;
  } cases[] = {
      {"hugedesc", "cannot fetch the gateway's description: the answer is longer than 64 KiB"},
      {"hugesoap", "the router did not answer GetExternalIPAddress: the answer is longer than 64 KiB"},
      {"stalldesc", "cannot fetch the gateway's description: no answer in time"},
  };
  for (const auto& c : cases) {
    TestRouter router;
    ASSERT_TRUE(router.ok());
    router.StartIgd("203.0.113.5", c.mode);
    const Timed t = Ask(1000);
    EXPECT_FALSE(t.answer.found) << c.mode;
    EXPECT_EQ(t.answer.error, c.error) << c.mode;
    EXPECT_LT(t.took.count(), 1500) << c.mode;
  }
}

// What a router that answers but gives no address says in the log, and a
// router that does not answer at all: the method gives up within its own
// time-out, however many device types it searched for.
TEST(UpnpExternalAddress, RoutersWithoutAnAddressSayWhy) {
  const struct {
    const char* mode;
    const char* error;
  } cases[] = {
      {"empty", "the router has no external address"},
      {"refuse", "the router refused GetExternalIPAddress (UPnP error 501)"},
      {"garbage", "the router's answer to GetExternalIPAddress holds no address"},
      {"nodesc", "cannot fetch the gateway's description: Connection refused"},
      {nullptr, "no UPnP device answered the discovery"},
  };
  for (const auto& c : cases) {
    TestRouter router;
    ASSERT_TRUE(router.ok());
    if (c.mode != nullptr) router.StartIgd("203.0.113.5", c.mode);
    const Timed t = Ask(1000);
    EXPECT_FALSE(t.answer.found) << c.error;
    EXPECT_EQ(t.answer.error, c.error);
    EXPECT_TRUE(t.answer.notes.empty()) << c.error;
    EXPECT_LT(t.took.count(), 1500) << c.error;
  }
}

// Nothing of the method's own goes to standard error, not even when the
// device's description cannot be reached.
TEST(UpnpExternalAddress, WritesNothingOnStandardError) {
  TestRouter router;
  ASSERT_TRUE(router.ok());
  router.StartIgd("203.0.113.5", "nodesc");
  char path[] = "/tmp/upnp-stderr-XXXXXX";
  const int capture = ::mkstemp(path);
  ASSERT_GE(capture, 0);
  ::unlink(path);
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(capture, STDERR_FILENO);
  const platform::AddressAnswer a = platform::UpnpExternalAddress(1000);
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  char written[256] = {};
  const ssize_t n = ::pread(capture, written, sizeof written - 1, 0);
  ::close(capture);
  EXPECT_FALSE(a.found);
  EXPECT_EQ(n, 0) << written;
}

}  // namespace

namespace {

// Debian's miniupnpd as the gateway, beside another host's IGD that answers
// first; with a documentation address on its WAN side it declares none.
TEST(UpnpExternalAddress, AsksDebiansMiniupnpdAtTheGateway) {
  const struct {
    const char* wan;
    const char* expected;  // the address, or the error
  } cases[] = {
      {"5.6.7.8", "5.6.7.8"},
      {"203.0.113.5", "the router has no external address"},
  };
  for (const auto& c : cases) {
    TestRouter router;
    ASSERT_TRUE(router.ok());
    router.StartOtherIgd("6.6.6.6");
    router.StartMiniupnpd(c.wan);
    const platform::AddressAnswer a = Ask(2500).answer;
    EXPECT_EQ(a.found ? a.address : a.error, c.expected);
  }
}

}  // namespace
