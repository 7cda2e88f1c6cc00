// The sockets service: start-up description, host name, address texts, and the
// asynchronous lookups (each completes once, with its own handle, into its buffer).
#include "platform/sockets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <QSysInfo>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host_entry.h"
#include "support/fake_adapters.h"
#include "support/message_recorder.h"
#include "support/modal.h"

namespace {

using tests::FakeAdapters;
using tests::MessageRecorder;

constexpr UINT kMessage = 0x522;

std::string OwnHostName() { return QSysInfo::machineHostName().toStdString(); }

std::vector<std::string> Addresses(const unsigned char* buf) {
  std::vector<std::string> out;
  std::uint32_t a = 0;
  for (int n = 0; platform::HostEntryAddress(buf, n, a); ++n) out.push_back(platform::inet_ntoa(a));
  return out;
}

// Starts one lookup into buf and waits for its completion; the completion's message.
tests::Message LookUp(const std::string& name, unsigned char* buf) {
  MessageRecorder owner;
  const std::uint32_t handle =
      platform::WSAAsyncGetHostByName(&owner, kMessage, name.c_str(), reinterpret_cast<char*>(buf), 1024);
  EXPECT_NE(handle, 0u);
  EXPECT_TRUE(tests::WaitFor([&] { return !owner.messages.empty(); }));
  if (owner.messages.empty()) return {0, 0, 0};
  EXPECT_EQ(owner.messages[0].message, kMessage);
  EXPECT_EQ(owner.messages[0].wParam, handle);
  return owner.messages[0];
}

TEST(Sockets, StartUpDescribesTheCLibrary) {
  char version[64] = {};
  ASSERT_GT(confstr(_CS_GNU_LIBC_VERSION, version, sizeof version), 0u);  // "glibc 2.36"
  WSADATA data;
  EXPECT_EQ(platform::WSAStartup(0x0202, &data), 0);
  EXPECT_EQ(data.wVersion, 0x0202);
  EXPECT_EQ(std::string(data.szDescription), "GNU C Library " + std::string(version).substr(6));
  EXPECT_EQ(platform::WSACleanup(), 0);
}

TEST(Sockets, GivesTheHostNameOrAnEmptyTextWhenItDoesNotFit) {
  char buf[80];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(platform::gethostname(buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), OwnHostName());

  char tiny[1];
  EXPECT_EQ(platform::gethostname(tiny, sizeof tiny), -1);
  EXPECT_EQ(tiny[0], '\0');
}

TEST(Sockets, ConvertsDottedAddresses) {
  struct Case {
    const char* text;
    std::uint32_t address;  // network byte order
  };
  const Case cases[] = {
      {"192.0.2.1", htonl(0xC0000201)},
      {"127.0.0.1", htonl(0x7F000001)},
      {"0.0.0.0", 0},
      {"255.255.255.255", INADDR_NONE},  // the broadcast address reads as no address
      {"ftp.example.jp", INADDR_NONE},
      {"192.0.2", htonl(0xC0000002)},    // the short forms of the classic parser
      {"1.2.3.4.5", INADDR_NONE},
      {"", INADDR_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::inet_addr(c.text), c.address) << c.text;
  EXPECT_STREQ(platform::inet_ntoa(htonl(0xC0000201)), "192.0.2.1");
}

TEST(AsyncLookup, ResolvesTheOwnNameAndTheEmptyNameToTheAdapters) {
  FakeAdapters adapters({"10.0.0.12", "10.0.0.1", "192.0.2.7"});
  for (const std::string& name : {OwnHostName(), std::string()}) {
    unsigned char buf[1024] = {};
    const tests::Message m = LookUp(name, buf);
    EXPECT_EQ(HIWORD(static_cast<WPARAM>(m.lParam)), 0u);
    EXPECT_EQ(Addresses(buf), (std::vector<std::string>{"10.0.0.12", "10.0.0.1", "192.0.2.7"})) << '"' << name << '"';
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf) + 4 + 3 * 4), OwnHostName());
  }
}

TEST(AsyncLookup, GivesLoopbackOnlyWhenNoAdapterIsActive) {
  FakeAdapters adapters(std::vector<std::string>{});
  unsigned char buf[1024] = {};
  LookUp(OwnHostName(), buf);
  EXPECT_EQ(Addresses(buf), std::vector<std::string>{"127.0.0.1"});
}

TEST(AsyncLookup, LeavesTheBufferAsItIsWhenTheNameCannotBeResolved) {
  FakeAdapters adapters{FakeAdapters::Unreadable{}};
  unsigned char buf[1024];
  std::memset(buf, 0, sizeof buf);
  buf[1000] = 0x5A;
  const tests::Message m = LookUp(OwnHostName(), buf);
  EXPECT_EQ(HIWORD(static_cast<WPARAM>(m.lParam)), static_cast<UINT>(WSAHOST_NOT_FOUND));
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1000], 0x5A);
}

TEST(AsyncLookup, WritesNothingIntoABufferTooSmallForOneAddress) {
  FakeAdapters adapters({"10.0.0.1"});
  MessageRecorder owner;
  char buf[8] = {};
  const std::uint32_t handle = platform::WSAAsyncGetHostByName(&owner, kMessage, "", buf, sizeof buf);
  ASSERT_TRUE(tests::WaitFor([&] { return owner.CountFor(handle) == 1; }));
  EXPECT_EQ(HIWORD(static_cast<WPARAM>(owner.messages[0].lParam)), static_cast<UINT>(WSAENOBUFS));
  EXPECT_EQ(buf[0], 0);
}

TEST(AsyncLookup, ResolvesOtherNamesWithTheResolver) {
  unsigned char buf[1024] = {};
  LookUp("127.0.0.2", buf);  // numeric: the resolver answers without asking anyone
  EXPECT_EQ(Addresses(buf), std::vector<std::string>{"127.0.0.2"});
}

TEST(AsyncLookup, CompletesSeveralPendingLookupsEachExactlyOnce) {
  FakeAdapters adapters({"10.0.0.1"});
  MessageRecorder owner;
  std::vector<std::uint32_t> handles;
  std::vector<std::array<char, 1024>> bufs(20);
  for (auto& buf : bufs) {
    buf.fill(0);
    handles.push_back(platform::WSAAsyncGetHostByName(&owner, kMessage, "", buf.data(), 1024));
  }
  ASSERT_TRUE(tests::WaitFor([&] { return owner.messages.size() >= handles.size(); }));
  tests::WaitFor([] { return false; }, 100);  // room for a stray second completion
  EXPECT_EQ(owner.messages.size(), handles.size());
  for (std::size_t i = 0; i < handles.size(); ++i) {
    EXPECT_NE(handles[i], 0u);
    EXPECT_EQ(owner.CountFor(handles[i]), 1) << handles[i];
    EXPECT_EQ(Addresses(reinterpret_cast<unsigned char*>(bufs[i].data())), std::vector<std::string>{"10.0.0.1"});
  }
}

TEST(AsyncLookup, ACancelledLookupWritesAndPostsNothing) {
  FakeAdapters adapters({"10.0.0.1"});
  MessageRecorder owner;
  char cancelled[1024] = {};
  char kept[1024] = {};
  const std::uint32_t h1 = platform::WSAAsyncGetHostByName(&owner, kMessage, "", cancelled, 1024);
  const std::uint32_t h2 = platform::WSAAsyncGetHostByName(&owner, kMessage, "", kept, 1024);
  EXPECT_EQ(platform::WSACancelAsyncRequest(h1), 0);
  EXPECT_EQ(platform::WSACancelAsyncRequest(h1), -1);
  ASSERT_TRUE(tests::WaitFor([&] { return owner.CountFor(h2) == 1; }));
  tests::WaitFor([] { return false; }, 100);
  EXPECT_EQ(owner.CountFor(h1), 0);
  EXPECT_EQ(cancelled[0], 0);
  EXPECT_NE(kept[0], 0);
}

// An owner that goes away while its lookups are pending, as every window does.
class ShortLivedOwner : public MessageRecorder {
 public:
  ~ShortLivedOwner() override { platform::CancelLookupsFor(this); }
};

TEST(AsyncLookup, AnOwnerDestroyedBeforeTheCompletionReceivesNothing) {
  FakeAdapters adapters({"10.0.0.1"});
  char buf[1024] = {};
  auto owner = std::make_unique<ShortLivedOwner>();
  ASSERT_NE(platform::WSAAsyncGetHostByName(owner.get(), kMessage, "", buf, 1024), 0u);
  owner.reset();
  // A completion reaching the destroyed owner would be a use after free here.
  MessageRecorder witness;
  char other[1024] = {};
  const std::uint32_t h = platform::WSAAsyncGetHostByName(&witness, kMessage, "", other, 1024);
  ASSERT_TRUE(tests::WaitFor([&] { return witness.CountFor(h) == 1; }));
  tests::WaitFor([] { return false; }, 100);
  EXPECT_EQ(buf[0], 0);
}

TEST(AsyncLookup, RefusesWhatItCannotStart) {
  char buf[1024] = {};
  MessageRecorder owner;
  EXPECT_EQ(platform::WSAAsyncGetHostByName(nullptr, kMessage, "", buf, 1024), 0u);
  EXPECT_EQ(platform::WSAAsyncGetHostByName(&owner, kMessage, nullptr, buf, 1024), 0u);
  EXPECT_EQ(platform::WSAAsyncGetHostByName(&owner, kMessage, "", nullptr, 1024), 0u);
}

}  // namespace
