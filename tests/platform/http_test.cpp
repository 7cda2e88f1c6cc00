// HTTP(S) requests against a real server on loopback (tests/support/http_server.py)
// with the certificates of the test CA: what goes out, the answer and its end
// posted to the owner window, the TLS rules (trusted CA, unknown issuer, a
// pinned fingerprint), the time-out of a stalled server and a redirect that is
// not followed.
#include "platform/http.h"

#include <gtest/gtest.h>

#include <optional>
#include <cctype>
#include <string>
#include <vector>

#include "platform/window.h"
#include "support/http_server.h"
#include "support/test_ca.h"

namespace {

using platform::http::Request;
using platform::http::Response;
using tests::HttpServer;
using tests::TestCa;

constexpr UINT kDone = 0x528;

class Owner : public platform::Window {
 public:
  std::vector<std::uint32_t> done;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kDone) done.push_back(static_cast<std::uint32_t>(wParam));
    return Window::WindowProc(message, wParam, lParam);
  }
};

// Sends the request and waits (running the event loop) for its message.
Response Exchange(const Request& request, int waitMs = 20000) {
  Owner owner;
  const std::uint32_t handle = platform::http::Send(request, &owner, kDone);
  EXPECT_NE(handle, 0u);
  for (int waited = 0; owner.done.empty() && waited < waitMs; waited += 10) {
    platform::ProcessPendingMessages();
    if (owner.done.empty()) usleep(10000);
  }
  EXPECT_EQ(owner.done, std::vector<std::uint32_t>{handle});
  std::optional<Response> response = platform::http::TakeResponse(handle);
  EXPECT_TRUE(response.has_value());
  EXPECT_FALSE(platform::http::TakeResponse(handle).has_value()) << "taken once";
  return response.value_or(Response{});
}

Request Get(const std::string& url) {
  Request r;
  r.url = url;
  r.timeoutMs = 10000;
  return r;
}

TEST(HttpTest, PostsHeadersAndBodyAndReturnsTheAnswer) {
  HttpServer server({"201:created\r\nsecond line"});
  Request request = Get(server.base() + "/hook?ip=192.0.2.7");
  request.method = "POST";
  request.headers = {{"User-Agent", "TAVEK/test"}, {"Content-Type", "application/json; charset=utf-8"}};
  request.body = "{\"ip\": \"192.0.2.7\"}";
  const Response response = Exchange(request);
  EXPECT_EQ(response.error, "");
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, "created\r\nsecond line");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/hook?ip=192.0.2.7");
  EXPECT_EQ(requests[0].headers.at("user-agent"), "TAVEK/test");
  EXPECT_EQ(requests[0].headers.at("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(requests[0].body, "{\"ip\": \"192.0.2.7\"}");
}

TEST(HttpTest, AFailedStatusIsAnAnswerAndARedirectIsNotFollowed) {
  HttpServer server({"401:badauth", "redirect:http://127.0.0.1:1/elsewhere"});
  const Response refused = Exchange(Get(server.base() + "/nic/update"));
  EXPECT_EQ(refused.error, "");
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(refused.body, "badauth");

  const Response moved = Exchange(Get(server.base() + "/nic/update"));
  EXPECT_EQ(moved.error, "");
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(moved.location, "http://127.0.0.1:1/elsewhere");
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(HttpTest, AStalledServerEndsInTheTimeOut) {
  HttpServer server({"stall"});
  Request request = Get(server.base() + "/");
  request.timeoutMs = 500;
  const Response response = Exchange(request);
  EXPECT_TRUE(response.timedOut);
  EXPECT_EQ(response.status, 0);
  EXPECT_EQ(response.error, "no answer within 1 s");
}

TEST(HttpTest, HttpsFollowsTheTlsRules) {
  const TestCa& ca = TestCa::Shared();
  struct Case {
    const char* name;
    const TestCa::Certificate& cert;
    bool trustCa;
    std::string pin;
    bool answers;
    std::string errorPart;
  };
  const std::string wrongPin(64, 'a');
  // A refused pin names the fingerprint the server presented, in the setting's form.
  auto presented = [](const TestCa::Certificate& cert) {
    std::string hex;
    for (const char ch : cert.sha256) {
      if (ch != ':') hex += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return "certificate does not match the pinned fingerprint; the server presented SHA-256 " + hex;
  };
  const Case cases[] = {
      {"trusted CA", ca.localhost(), true, "", true, ""},
      {"unknown issuer", ca.localhost(), false, "", false, "TLS: "},
      {"name not in the certificate", ca.otherName(), true, "", false, "certificate is not for 127.0.0.1"},
      {"expired", ca.expired(), true, "", false, "expired"},
      {"self-signed, pinned", ca.selfSigned(), false, ca.selfSigned().sha256, true, ""},
      {"trusted but another pin", ca.localhost(), true, wrongPin, false, presented(ca.localhost())},
      {"self-signed, other pin", ca.selfSigned(), false, wrongPin, false, presented(ca.selfSigned())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<tests::TrustedCa> trust;
    if (c.trustCa) trust.emplace(ca);
    HttpServer server({"200:good"}, c.cert.cert, c.cert.key);
    Request request = Get(server.base() + "/nic/update");
    request.pinnedSha256 = c.pin;
    const Response response = Exchange(request);
    if (c.answers) {
      EXPECT_EQ(response.error, "");
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, "good");
      EXPECT_EQ(server.Requests().size(), 1u);
    } else {
      EXPECT_EQ(response.status, 0);
      EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << response.error;
    }
  }
}

TEST(HttpTest, AMalformedUrlOrAClosedPortEndsWithItsReason) {
  EXPECT_EQ(Exchange(Get("http://127.0.0.1:99999/")).error, "the URL is malformed");
  EXPECT_EQ(Exchange(Get("http://127.0.0.1:1/")).error, "connection refused");
}

TEST(HttpTest, ACancelledRequestPostsNothing) {
  HttpServer server({"stall"});
  Owner owner;
  const std::uint32_t handle = platform::http::Send(Get(server.base() + "/"), &owner, kDone);
  platform::http::Cancel(handle);
  for (int i = 0; i < 50; ++i) {
    platform::ProcessPendingMessages();
    usleep(10000);
  }
  EXPECT_TRUE(owner.done.empty());
  EXPECT_FALSE(platform::http::TakeResponse(handle).has_value());
}

}  // namespace
