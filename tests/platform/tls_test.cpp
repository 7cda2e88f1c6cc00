// TLS on the program's own sockets, against a real TLS server on loopback
// (tests/support/tls_server.py) with certificates of a test CA: the handshake
// of an asynchronous socket reported as kFdTls, plaintext both ways with the
// sockets' own semantics, each cause of a failed handshake in words, nothing in
// clear after StartTls, and the blocking handshake with its cancel.
#include "platform/tls.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/sockets.h"
#include "platform/window.h"
#include "support/loopback_listener.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/test_ca.h"
#include "support/when_blocking.h"

namespace {

using tests::ServerProcess;
using tests::TestCa;

constexpr UINT kMessage = 0x523;

platform::SOCKADDR_IN Loopback(int port) {
  return platform::SOCKADDR_IN{platform::HostToNetwork16(static_cast<std::uint16_t>(port)), htonl(INADDR_LOOPBACK)};
}

platform::TlsOptions Options(const std::string& name, const std::string& pin = "") {
  platform::TlsOptions o;
  o.serverName = name;
  o.pinnedSha256 = pin;
  return o;
}

// The server's verdict once the connection is over: whether the handshake
// succeeded, and whether "SECRET" ever arrived in clear.
bool SawHandshake(const std::vector<std::string>& transcript) {
  for (const std::string& line : transcript) {
    if (line == "handshake ok") return true;
  }
  return false;
}
bool SawNoSecret(const std::vector<std::string>& transcript) {
  return !transcript.empty() && transcript.back() == "no secret in clear";
}

std::string Block(std::size_t size) {
  std::string block;
  for (int i = 0; block.size() < size; ++i) block += std::to_string(i) + ",";
  return block;
}

// The owner of one asynchronous socket: it records the socket's events and
// reads whatever arrives, with a buffer smaller than a TLS record so that TLS
// keeps the rest of each record for the next FD_READ.
class Client : public platform::Window {
 public:
  struct Event {
    UINT event;
    UINT error;
  };

  ~Client() override {
    if (s != platform::INVALID_SOCKET) platform::closesocket(s);
  }

  // Connects to the port on 127.0.0.1 and starts TLS at once; StartTls's result.
  int Start(int port, const platform::TlsOptions& options) {
    s = platform::socket();
    EXPECT_EQ(platform::WSAAsyncSelect(s, this, kMessage, platform::kFdRead | platform::kFdWrite | platform::kFdConnect),
              0);
    platform::connect(s, Loopback(port));
    return platform::StartTls(s, options);
  }

  // The error of kFdTls, once it has come (-1 when it does not).
  int WaitForTls() {
    if (!tests::WaitFor([&] { return Count(platform::kFdTls) > 0; }, 30000)) return -1;
    for (const Event& e : events) {
      if (e.event == platform::kFdTls) return static_cast<int>(e.error);
    }
    return -1;
  }

  bool WaitForReceived(std::size_t size, int timeoutMs = 10000) {
    return tests::WaitFor([&] { return received.size() >= size || ended || readError != 0; }, timeoutMs);
  }

  int Count(UINT event) const {
    int n = 0;
    for (const Event& e : events) n += e.event == event ? 1 : 0;
    return n;
  }

  int Send(const std::string& text) { return platform::send(s, text.data(), static_cast<int>(text.size())); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kMessage || wParam != s) return 0;
    const Event e{LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam))};
    events.push_back(e);
    if (e.event == platform::kFdRead) {
      char buf[4000];
      const int n = platform::recv(s, buf, sizeof buf);
      if (n > 0) {
        received.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0) {
        ended = true;
      } else if (platform::WSAGetLastError() != WSAEWOULDBLOCK) {
        readError = platform::WSAGetLastError();
      }
    }
    return 0;
  }

  platform::SOCKET s = platform::INVALID_SOCKET;
  std::vector<Event> events;
  std::string received;
  bool ended = false;  // recv gave the end of the stream
  int readError = 0;
};

void Settle() { tests::WaitFor([] { return false; }, 200); }

TEST(Tls, AnAsynchronousSocketIsSecuredRightAfterItsConnectAndCarriesDataBothWays) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trust(ca);
  ServerProcess server("tls_server.py", {"echo", ca.localhost().cert, ca.localhost().key});
  Client c;
  ASSERT_EQ(c.Start(server.port(), Options("localhost")), 0);
  // Sent during the handshake: kept, and then sent through TLS.
  const std::string early = "EARLY SECRET\r\n";
  EXPECT_EQ(c.Send(early), static_cast<int>(early.size()));
  EXPECT_FALSE(platform::IsTlsActive(c.s));

  ASSERT_EQ(c.WaitForTls(), 0) << platform::TlsError(c.s);
  EXPECT_TRUE(platform::IsTlsActive(c.s));
  EXPECT_EQ(platform::TlsError(c.s), "");
  // The connect is reported; the handshake's own readiness is not.
  ASSERT_GE(c.events.size(), 2u);
  EXPECT_EQ(c.events[0].event, static_cast<UINT>(platform::kFdConnect));
  EXPECT_EQ(c.events[0].error, 0u);
  EXPECT_EQ(c.events[1].event, static_cast<UINT>(platform::kFdTls));
  EXPECT_EQ(c.Count(platform::kFdWrite), 0);
  ASSERT_TRUE(c.WaitForReceived(early.size()));
  EXPECT_EQ(c.received, early);

  // One record that takes several reads: after the first, the rest waits inside
  // TLS with nothing left to read on the socket, and FD_READ must come again.
  const std::string record = Block(10000) + "\r\n";
  c.received.clear();
  ASSERT_EQ(c.Send(record), static_cast<int>(record.size()));
  ASSERT_TRUE(c.WaitForReceived(record.size()));
  EXPECT_EQ(c.received, record);

  // A line of many records and far more than the socket buffers take: the send
  // keeps its tail, and the echo arrives whole.
  const std::string line = Block(32 * 1024 * 1024) + "\r\n";
  c.received.clear();
  ASSERT_EQ(c.Send(line), static_cast<int>(line.size()));
  EXPECT_TRUE(platform::HasUnsentData(c.s));
  ASSERT_TRUE(c.WaitForReceived(line.size(), 120000));
  EXPECT_EQ(c.readError, 0);
  EXPECT_TRUE(c.received == line);
  EXPECT_FALSE(platform::HasUnsentData(c.s));

  // The server's close_notify reads as the end of the stream.
  c.Send("CLOSE\r\n");
  ASSERT_TRUE(tests::WaitFor([&] { return c.ended || c.readError != 0; }));
  EXPECT_TRUE(c.ended);
  EXPECT_EQ(c.readError, 0);
  platform::closesocket(c.s);
  c.s = platform::INVALID_SOCKET;
  const std::vector<std::string> transcript = server.Transcript();
  EXPECT_TRUE(SawHandshake(transcript));
  EXPECT_TRUE(SawNoSecret(transcript));
}

TEST(Tls, AnEndOfTheStreamWithoutCloseNotifyIsAnError) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trust(ca);
  ServerProcess server("tls_server.py", {"echo", ca.localhost().cert, ca.localhost().key});
  Client c;
  ASSERT_EQ(c.Start(server.port(), Options("localhost")), 0);
  ASSERT_EQ(c.WaitForTls(), 0) << platform::TlsError(c.s);
  c.Send("DROP\r\n");  // the server ends TCP alone: the stream may have been cut short
  ASSERT_TRUE(tests::WaitFor([&] { return c.ended || c.readError != 0; }));
  EXPECT_FALSE(c.ended);
  EXPECT_EQ(c.readError, WSAECONNRESET);
}

TEST(Tls, TheNameTheAddressOrAPinnedFingerprintIsVerified) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trust(ca);
  std::string lowerPin;
  for (const char ch : ca.selfSigned().sha256) {
    if (ch != ':') lowerPin += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  struct Case {
    const TestCa::Certificate& cert;
    platform::TlsOptions options;
  };
  const Case cases[] = {
      {ca.localhost(), Options("localhost")},
      {ca.localhost(), Options("127.0.0.1")},
      {ca.selfSigned(), Options("localhost", ca.selfSigned().sha256)},  // as openssl prints it
      {ca.selfSigned(), Options("127.0.0.1", lowerPin)},
      // The pin replaces the chain and name checks.
      {ca.otherName(), Options("localhost", ca.otherName().sha256)},
      {ca.expired(), Options("localhost", ca.expired().sha256)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cert.cert + " as " + k.options.serverName + " pinned " + k.options.pinnedSha256);
    ServerProcess server("tls_server.py", {"echo", k.cert.cert, k.cert.key});
    Client c;
    ASSERT_EQ(c.Start(server.port(), k.options), 0);
    ASSERT_EQ(c.WaitForTls(), 0) << platform::TlsError(c.s);
    c.Send("PING\r\n");
    ASSERT_TRUE(c.WaitForReceived(6));
    EXPECT_EQ(c.received, "PING\r\n");
  }
}

TEST(Tls, AFailedHandshakeIsReportedWithItsCauseAndNothingGoesInClear) {
  const TestCa& ca = TestCa::Shared();
  struct Case {
    const char* mode;
    const TestCa::Certificate& cert;
    platform::TlsOptions options;
    bool caTrusted;
    std::string error;
  };
  // A refused pin names the fingerprint the server presented, in the setting's form.
  std::string presented;
  for (const char ch : ca.selfSigned().sha256) {
    if (ch != ':') presented += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  const Case cases[] = {
      {"echo", ca.expired(), Options("localhost"), true, "certificate has expired"},
      {"echo", ca.otherName(), Options("localhost"), true, "certificate is not for localhost"},
      {"echo", ca.localhost(), Options("127.0.0.2"), true, "certificate is not for 127.0.0.2"},
      {"echo", ca.localhost(), Options("localhost"), false, "certificate issuer is unknown"},
      {"echo", ca.selfSigned(), Options("localhost"), true, "certificate is self-signed"},
      {"echo", ca.selfSigned(), Options("localhost", ca.localhost().sha256), true,
       "certificate does not match the pinned fingerprint; the server presented SHA-256 " + presented},
      {"legacy", ca.localhost(), Options("localhost"), true, "server offers no TLS 1.2 or later"},
      {"closer", ca.localhost(), Options("localhost"), true, "connection closed during the TLS handshake"},
      {"plain", ca.localhost(), Options("localhost"), true, "server does not speak TLS"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.mode) + " " + k.cert.cert + " as " + k.options.serverName);
    std::vector<std::string> args{k.mode};
    if (std::string(k.mode) == "echo" || std::string(k.mode) == "legacy") {
      args.push_back(k.cert.cert);
      args.push_back(k.cert.key);
    }
    std::unique_ptr<tests::TrustedCa> trust;
    if (k.caTrusted) trust = std::make_unique<tests::TrustedCa>(ca);
    ServerProcess server("tls_server.py", args);
    Client c;
    ASSERT_EQ(c.Start(server.port(), k.options), 0);
    c.Send("SECRET during the handshake\r\n");

    const int error = c.WaitForTls();
    EXPECT_NE(error, 0);
    EXPECT_NE(error, -1) << "no kFdTls";
    EXPECT_EQ(platform::TlsError(c.s), k.error);
    EXPECT_FALSE(platform::IsTlsActive(c.s));
    EXPECT_EQ(c.Count(platform::kFdRead), 0);
    EXPECT_EQ(c.Count(platform::kFdWrite), 0);
    EXPECT_EQ(c.Send("SECRET after the handshake\r\n"), platform::SOCKET_ERROR);
    char buf[16];
    EXPECT_EQ(platform::recv(c.s, buf, sizeof buf), platform::SOCKET_ERROR);
    platform::closesocket(c.s);
    c.s = platform::INVALID_SOCKET;
    // The closer has ended long before (and has received only the client's hello).
    if (std::string(k.mode) != "closer") {
      EXPECT_TRUE(SawNoSecret(server.Transcript()));
    }
  }
}

TEST(Tls, AConnectThatFailsEndsTheHandshakeToo) {
  int closedPort = 0;
  {
    tests::LoopbackListener gone;  // a port that nobody listens on any more
    closedPort = gone.port();
  }
  Client c;
  c.Start(closedPort, Options("localhost"));
  ASSERT_TRUE(tests::WaitFor([&] { return c.Count(platform::kFdTls) == 1; }));
  EXPECT_NE(c.WaitForTls(), 0);
  ASSERT_EQ(c.Count(platform::kFdConnect), 1);
  EXPECT_NE(c.events[0].error, 0u);
  EXPECT_NE(platform::TlsError(c.s), "");
  Settle();
  EXPECT_EQ(c.Count(platform::kFdTls), 1);
}

// A blocking socket connected to 127.0.0.1 and the port.
platform::SOCKET ConnectBlocking(int port) {
  const platform::SOCKET s = platform::socket();
  EXPECT_EQ(platform::connect(s, Loopback(port)), 0);
  return s;
}

TEST(Tls, ABlockingSocketWaitsForItsHandshakeAndThenCarriesData) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trust(ca);
  {
    ServerProcess server("tls_server.py", {"echo", ca.localhost().cert, ca.localhost().key});
    const platform::SOCKET s = ConnectBlocking(server.port());
    ASSERT_EQ(platform::StartTls(s, Options("localhost")), 0) << platform::TlsError(s);
    EXPECT_TRUE(platform::IsTlsActive(s));
    const std::string line = Block(100000) + "\r\n";  // several records
    EXPECT_EQ(platform::send(s, line.data(), static_cast<int>(line.size())), static_cast<int>(line.size()));
    std::string received;
    char buf[3000];
    while (received.size() < line.size()) {
      const int n = platform::recv(s, buf, sizeof buf);
      ASSERT_GT(n, 0);
      received.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_TRUE(received == line);
    const std::string close = "CLOSE\r\n";
    platform::send(s, close.data(), static_cast<int>(close.size()));
    EXPECT_EQ(platform::recv(s, buf, sizeof buf), 0);
    platform::closesocket(s);
    EXPECT_TRUE(SawNoSecret(server.Transcript()));
  }
  {
    ServerProcess server("tls_server.py", {"echo", ca.expired().cert, ca.expired().key});
    const platform::SOCKET s = ConnectBlocking(server.port());
    EXPECT_EQ(platform::StartTls(s, Options("localhost")), platform::SOCKET_ERROR);
    EXPECT_NE(platform::WSAGetLastError(), 0);
    EXPECT_EQ(platform::TlsError(s), "certificate has expired");
    const std::string secret = "SECRET\r\n";
    EXPECT_EQ(platform::send(s, secret.data(), static_cast<int>(secret.size())), platform::SOCKET_ERROR);
    platform::closesocket(s);
    EXPECT_TRUE(SawNoSecret(server.Transcript()));
  }
}

TEST(Tls, AHandshakeEndsWhenItsWaitIsCancelledOrItsSocketIsClosed) {
  {
    ServerProcess silent("tls_server.py", {"silent"});
    const platform::SOCKET s = ConnectBlocking(silent.port());
    tests::WhenBlocking([] { EXPECT_EQ(platform::WSACancelBlockingCall(), 0); });
    EXPECT_EQ(platform::StartTls(s, Options("localhost")), platform::SOCKET_ERROR);
    EXPECT_EQ(platform::WSAGetLastError(), WSAEINTR);
    EXPECT_EQ(platform::TlsError(s), "TLS handshake cancelled");
    EXPECT_FALSE(platform::WSAIsBlocking());
    const std::string secret = "SECRET\r\n";
    EXPECT_EQ(platform::send(s, secret.data(), static_cast<int>(secret.size())), platform::SOCKET_ERROR);
    platform::closesocket(s);
    EXPECT_TRUE(SawNoSecret(silent.Transcript()));
  }
  {
    ServerProcess silent("tls_server.py", {"silent"});
    const platform::SOCKET s = ConnectBlocking(silent.port());
    tests::WhenBlocking([s] { platform::closesocket(s); });
    EXPECT_EQ(platform::StartTls(s, Options("localhost")), platform::SOCKET_ERROR);
    EXPECT_EQ(platform::WSAGetLastError(), WSAEINTR);
    EXPECT_FALSE(platform::IsTlsActive(s));
  }
  {
    // An asynchronous handshake that a caller's time-out ends by closing the socket.
    ServerProcess silent("tls_server.py", {"silent"});
    Client c;
    ASSERT_EQ(c.Start(silent.port(), Options("localhost")), 0);
    ASSERT_TRUE(tests::WaitFor([&] { return c.Count(platform::kFdConnect) == 1; }));
    Settle();
    EXPECT_EQ(platform::closesocket(c.s), 0);
    Settle();
    EXPECT_EQ(c.Count(platform::kFdTls), 0);
    EXPECT_EQ(platform::TlsError(c.s), "");
    c.s = platform::INVALID_SOCKET;
  }
}

TEST(Tls, StartTlsFailsAtOnceWhenItCannotBeSetUp) {
  EXPECT_EQ(platform::StartTls(987654321, Options("localhost")), platform::SOCKET_ERROR);
  EXPECT_EQ(platform::WSAGetLastError(), WSAENOTSOCK);
  struct Case {
    platform::TlsOptions options;
    const char* error;
  };
  const Case cases[] = {
      {Options(""), "no server name to verify the certificate against"},
      {Options("localhost", "12:34"), "the pinned fingerprint is no SHA-256 fingerprint"},
      {Options("localhost", std::string(64, 'g')), "the pinned fingerprint is no SHA-256 fingerprint"},
  };
  for (const Case& k : cases) {
    tests::LoopbackListener listener;
    const platform::SOCKET s = ConnectBlocking(listener.port());
    EXPECT_EQ(platform::StartTls(s, k.options), platform::SOCKET_ERROR);
    EXPECT_EQ(platform::TlsError(s), k.error);
    // The socket was meant for TLS: it carries nothing in clear now.
    const std::string secret = "SECRET\r\n";
    EXPECT_EQ(platform::send(s, secret.data(), static_cast<int>(secret.size())), platform::SOCKET_ERROR);
    EXPECT_EQ(platform::StartTls(s, Options("localhost")), platform::SOCKET_ERROR);
    platform::closesocket(s);
  }
}

}  // namespace
