// HTTP(S) requests against a real server on loopback (tests/support/http_server.py)
// with the certificates of the test CA: what goes out, the answer and its end
// posted to the owner window, the TLS rules (trusted CA, unknown issuer, the
// name by the subjectAltName alone, a pinned fingerprint), an answer that
// counts only when it has come whole, the time-out of a stalled server, a
// redirect that is not followed (and the address echo's that is), and the TLS
// configuration built once.
#include "platform/http.h"

#include <gtest/gtest.h>

#include <optional>
#include <cctype>
#include <string>
#include <vector>

#include "platform/http/http_module.h"
#include "platform/http_text.h"
#include "platform/window.h"
#include "support/http_server.h"
#include "support/temp_dir.h"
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
      // Qt alone takes the common name although subjectAltName names others.
      {"common name only", ca.commonNameOnly(), true, "", false, "certificate is not for 127.0.0.1"},
      {"common name only, pinned", ca.commonNameOnly(), false, ca.commonNameOnly().sha256, true, ""},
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
    request.headers = {{"Authorization", "Basic dXNlcjpwYXNz"}};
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
      EXPECT_EQ(server.Requests().size(), 0u) << "nothing sent, the credentials least of all";
    }
  }
}

// A connection is not kept for the next request: each one's handshake is
// checked by its own rules before it sends anything. Here the pinned request's
// connection (its chain unchecked) would otherwise carry an unpinned request.
TEST(HttpTest, EachRequestHasAHandshakeOfItsOwn) {
  const TestCa& ca = TestCa::Shared();
  HttpServer server({"200:pinned", "200:unpinned"}, ca.selfSigned().cert, ca.selfSigned().key, true);
  Request pinned = Get(server.base() + "/");
  pinned.pinnedSha256 = ca.selfSigned().sha256;
  EXPECT_EQ(Exchange(pinned).body, "pinned");
  const Response unpinned = Exchange(Get(server.base() + "/"));
  EXPECT_EQ(unpinned.status, 0);
  EXPECT_NE(unpinned.error.find("certificate issuer is unknown"), std::string::npos) << unpinned.error;
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpTest, TheAddressEchoChecksTheNameByTheSubjectAltNameAlone) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trust(ca);
  {
    HttpServer server({"200:192.0.2.7"}, ca.localhost().cert, ca.localhost().key);
    const platform::HttpText text = platform::HttpGetText(server.base() + "/", 10000, 100);
    EXPECT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.body, "192.0.2.7");
  }
  HttpServer server({"200:192.0.2.7"}, ca.commonNameOnly().cert, ca.commonNameOnly().key);
  const platform::HttpText text = platform::HttpGetText(server.base() + "/", 10000, 100);
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.error, "certificate is not for 127.0.0.1");
  EXPECT_EQ(server.Requests().size(), 0u);
}

// The address echo follows a redirect that keeps the scheme as safe, and
// checks the new server's name by its own host; from https to http it stops.
TEST(HttpTest, TheAddressEchoFollowsOnlyAsSafeRedirects) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trust(ca);
  {
    HttpServer target({"200:192.0.2.7"}, ca.localhost().cert, ca.localhost().key);
    HttpServer first({"redirect:" + target.base() + "/ip"});
    const platform::HttpText text = platform::HttpGetText(first.base() + "/", 10000, 100);
    EXPECT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.body, "192.0.2.7");
    const auto requests = target.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/ip");
  }
  {
    HttpServer target({"200:192.0.2.7"}, ca.commonNameOnly().cert, ca.commonNameOnly().key);
    HttpServer first({"redirect:" + target.base() + "/ip"});
    EXPECT_EQ(platform::HttpGetText(first.base() + "/", 10000, 100).error, "certificate is not for 127.0.0.1");
    EXPECT_EQ(target.Requests().size(), 0u);
  }
  HttpServer plain({"200:192.0.2.7"});
  HttpServer first({"redirect:" + plain.base() + "/ip"}, ca.localhost().cert, ca.localhost().key);
  EXPECT_EQ(platform::HttpGetText(first.base() + "/", 10000, 100).error, "redirected from https to http");
  // The plain server's one answer is still there for a request of its own.
  EXPECT_EQ(platform::HttpGetText(plain.base() + "/", 10000, 100).body, "192.0.2.7");
  EXPECT_EQ(plain.Requests().size(), 1u);
}

// Whatever its status, an answer whose transfer broke off is no answer: the
// request fails with the reason.
TEST(HttpTest, AnAnswerCountsOnlyWhenItCameWhole) {
  const std::string chunked = "raw:HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\nConnection: close\\r\\n\\r\\n";
  struct Case {
    const char* name;
    std::string answer;
    int status;  // 0: fails
    const char* errorOrBody;
  };
  const Case cases[] = {
      {"whole chunked body", chunked + "4\\r\\ngood\\r\\n0\\r\\n\\r\\n", 200, "good"},
      {"huge chunk cut off", "rawpad:65536:" + chunked.substr(4) + "1000000\\r\\n", 0,
       "the answer was cut short: the server closed the connection"},
      {"shorter than its length", "raw:HTTP/1.1 200 OK\\r\\nContent-Length: 100\\r\\n\\r\\ngood", 0,
       "the answer was cut short: the server closed the connection"},
      {"a failure status cut short", "raw:HTTP/1.1 500 Oops\\r\\nContent-Length: 100\\r\\n\\r\\nfail", 0,
       "the answer was cut short: the server closed the connection"},
      {"a failure status whole", "raw:HTTP/1.1 404 Gone\\r\\nContent-Length: 4\\r\\n\\r\\nnone", 404, "none"},
      // Chunk sizes that are no number: Qt took each for the last chunk.
      {"chunk size zz", chunked + "4\\r\\ngood\\r\\nzz\\r\\n\\r\\n", 0, "the answer's body is malformed"},
      {"chunk size -5", chunked + "-5\\r\\ngood\\r\\n0\\r\\n\\r\\n", 0, "the answer's body is malformed"},
      {"chunk size overflowing", chunked + "1ffffffffffffffffffff\\r\\ngood\\r\\n0\\r\\n\\r\\n", 0,
       "the answer's body is malformed"},
      {"closed mid-chunk", chunked + "10\\r\\ngood", 0, "the answer was cut short: the server closed the connection"},
      {"closed before the last chunk", chunked + "4\\r\\ngood\\r\\n", 0,
       "the answer was cut short: the server closed the connection"},
      {"shorter than its length, past the kept part",
       "rawpad:70000:HTTP/1.1 200 OK\\r\\nContent-Length: 80000\\r\\n\\r\\n", 0,
       "the answer was cut short: the server closed the connection"},
      {"longer than the kept part, whole", "rawpad:70000:HTTP/1.1 200 OK\\r\\nContent-Length: 70000\\r\\n\\r\\n", 200,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpServer server({c.answer});
    const Response response = Exchange(Get(server.base() + "/nic/update"));
    EXPECT_EQ(response.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(response.error, c.errorOrBody);
      EXPECT_EQ(response.body, "");
    } else if (*c.errorOrBody == '\0') {
      EXPECT_EQ(response.error, "");
      EXPECT_EQ(response.body, std::string(platform::http::kBodyLimit, 'x')) << "the first kBodyLimit bytes";
    } else {
      EXPECT_EQ(response.body, c.errorOrBody);
    }
  }

  // The address echo's answer as well.
  const struct {
    std::string answer;
    const char* error;
  } echoes[] = {
      {"raw:HTTP/1.1 200 OK\\r\\nContent-Length: 100\\r\\n\\r\\n192.0.2.7",
       "the answer broke off: the server closed the connection"},
      {chunked + "9\\r\\n192.0.2.7\\r\\nzz\\r\\n\\r\\n", "the answer broke off: malformed answer"},
  };
  for (const auto& e : echoes) {
    SCOPED_TRACE(e.answer);
    HttpServer server({e.answer});
    const platform::HttpText text = platform::HttpGetText(server.base() + "/", 10000, 1000);
    EXPECT_FALSE(text.ok);
    EXPECT_EQ(text.error, e.error);
  }
}

// One configuration for every request of either client, built again only when
// its input changes (reading the system's CAs costs far more than a request).
TEST(HttpTest, TheTlsConfigurationIsBuiltOnceForItsInput) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trust(ca);
  const platform::http::HttpModule* module = platform::http::TheHttpModule();
  ASSERT_NE(module, nullptr);
  HttpServer server({"200:one", "200:two", "200:three", "200:four"}, ca.localhost().cert, ca.localhost().key);
  EXPECT_EQ(Exchange(Get(server.base() + "/")).body, "one");
  const unsigned builds = module->tlsConfigurationBuilds();
  EXPECT_EQ(Exchange(Get(server.base() + "/")).body, "two");
  EXPECT_EQ(platform::HttpGetText(server.base() + "/", 10000, 100).body, "three");
  EXPECT_EQ(module->tlsConfigurationBuilds(), builds);

  tests::TempDir dir;
  const std::string copy = dir.file("ca.pem");
  tests::WriteFile(copy, tests::ReadFile(ca.caFile()));
  setenv("TAVEK_TLS_CA_FILE", copy.c_str(), 1);  // TrustedCa puts the one before back
  EXPECT_EQ(Exchange(Get(server.base() + "/")).body, "four");
  EXPECT_EQ(module->tlsConfigurationBuilds(), builds + 1);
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
