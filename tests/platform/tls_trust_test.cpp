// The certificate authorities every TLS connection trusts: a private CA named
// by the "CA File" setting (no environment variable) is trusted by OpenSSL's
// TLS (FTPS, mail), by the HTTPS requests (URL updates) and by the address
// echo; Qt Network's requests honour SSL_CERT_FILE as OpenSSL does; the echo
// takes a pinned fingerprint as the update requests do.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/http_text.h"
#include "platform/sockets.h"
#include "platform/tls.h"
#include "platform/tls_trust.h"
#include "platform/window.h"
#include "support/http_server.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_ca.h"

namespace {

using tests::HttpServer;
using tests::TestCa;


platform::http::Response Get(const std::string& url) {
  platform::http::Request request;
  request.url = url;
  request.timeoutMs = 10000;
  bool ended = false;
  platform::http::Receiver receiver([&ended](std::uint32_t) { ended = true; });
  const std::uint32_t handle = receiver.Send(request);
  for (int waited = 0; !ended && waited < 20000; waited += 10) {
    platform::ProcessPendingMessages();
    if (!ended) usleep(10000);
  }
  return platform::http::TakeResponse(handle).value_or(platform::http::Response{});
}

// A blocking TLS handshake with the OpenSSL channel; its error text, "" when it succeeded.
std::string Handshake(const TestCa::Certificate& cert) {
  tests::ServerProcess server("tls_server.py", {"echo", cert.cert, cert.key});
  const platform::SOCKET s = platform::socket();
  const platform::SOCKADDR_IN to{platform::HostToNetwork16(static_cast<std::uint16_t>(server.port())),
                                 htonl(INADDR_LOOPBACK)};
  EXPECT_EQ(platform::connect(s, to), 0);
  platform::TlsOptions options;
  options.serverName = "localhost";
  const bool up = platform::StartTls(s, options) == 0;
  const std::string error = up ? std::string() : platform::TlsError(s);
  platform::closesocket(s);
  return up ? std::string() : (error.empty() ? "failed" : error);
}

// No CA of the tests is trusted but through what a test sets.
class TlsTrust : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"TAVEK_TLS_CA_FILE", "SSL_CERT_FILE"}) {
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
      unsetenv(name);
    }
    platform::tls::SetCaFileSetting("");
  }
  void TearDown() override {
    platform::tls::SetCaFileSetting("");
    unsetenv("SSL_CERT_FILE");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(TlsTrust, ThePrivateCaOfTheSettingIsTrustedByEveryKindOfConnection) {
  const TestCa& ca = TestCa::Shared();
  HttpServer server({"200:good", "200:192.0.2.7", "200:good", "200:192.0.2.7"}, ca.localhost().cert,
                    ca.localhost().key);
  // Not trusted at first.
  EXPECT_NE(Handshake(ca.localhost()), "");
  EXPECT_EQ(Get(server.base() + "/").status, 0);
  EXPECT_FALSE(platform::HttpGetText(server.base() + "/", 10000, 100).ok);

  // The setting, a name relative to the current directory (the settings directory).
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("home-ca.pem"), tests::ReadFile(ca.caFile()));
  platform::tls::SetCaFileSetting("home-ca.pem");
  EXPECT_EQ(platform::tls::ExtraCaFiles(), std::vector<std::string>{cwd.file("home-ca.pem")});
  EXPECT_EQ(Handshake(ca.localhost()), "");
  const platform::http::Response update = Get(server.base() + "/");
  EXPECT_EQ(update.error, "");
  EXPECT_EQ(update.body, "good");
  const platform::HttpText echo = platform::HttpGetText(server.base() + "/", 10000, 100);
  EXPECT_TRUE(echo.ok) << echo.error;
  EXPECT_EQ(echo.body, "192.0.2.7");
  // The trust is the CA's, not a blanket one: a certificate it did not issue still fails.
  EXPECT_EQ(Handshake(ca.selfSigned()), "certificate is self-signed");
  EXPECT_EQ(server.Requests().size(), 2u) << "the refused ones sent nothing";
}

// SSL_CERT_FILE replaces OpenSSL's default file of trusted CAs: OpenSSL's TLS
// reads it itself, and the Qt requests now load the same CAs.
TEST_F(TlsTrust, SslCertFileIsHonouredByTheHttpsRequestsAsByOpenSsl) {
  const TestCa& ca = TestCa::Shared();
  HttpServer server({"200:good", "200:192.0.2.7"}, ca.localhost().cert, ca.localhost().key);
  setenv("SSL_CERT_FILE", ca.caFile().c_str(), 1);
  EXPECT_EQ(Handshake(ca.localhost()), "");
  const platform::http::Response update = Get(server.base() + "/");
  EXPECT_EQ(update.error, "");
  EXPECT_EQ(update.status, 200);
  EXPECT_TRUE(platform::HttpGetText(server.base() + "/", 10000, 100).ok);
}

TEST_F(TlsTrust, TheAddressEchoTakesAPinnedFingerprint) {
  const TestCa& ca = TestCa::Shared();
  HttpServer server({"200:192.0.2.7", "200:192.0.2.8"}, ca.selfSigned().cert, ca.selfSigned().key);
  const platform::HttpText pinned =
      platform::HttpGetText(server.base() + "/", 10000, 100, ca.selfSigned().sha256);
  EXPECT_TRUE(pinned.ok) << pinned.error;
  EXPECT_EQ(pinned.body, "192.0.2.7");
  const platform::HttpText other = platform::HttpGetText(server.base() + "/", 10000, 100, std::string(64, 'a'));
  EXPECT_FALSE(other.ok);
  EXPECT_EQ(other.error.rfind("certificate does not match the pinned fingerprint", 0), 0u) << other.error;
  const platform::HttpText malformed = platform::HttpGetText(server.base() + "/", 10000, 100, "xyz");
  EXPECT_EQ(malformed.error, "the pinned fingerprint is no SHA-256 fingerprint");
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
