// HTTP/1.1 over a plain TCP connection to a router on the local network, for
// the IGD's description and its SOAP actions: the whole answer is held to a
// size cap and the exchange to a deadline, so that a device that sends without
// end or never finishes costs neither memory nor more than the method's time.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::router {

// The most an answer may hold, head and body: a router's description is a few
// kilobytes, a SOAP answer less than one.
inline constexpr std::size_t kAnswerCap = 64 * 1024;

// "http://a.b.c.d[:port][/path]": the host only as a dotted IPv4 address, as
// a router names itself; anything else (a name, IPv6, https) is none.
struct HttpUrl {
  in_addr host{};
  std::uint16_t port = 80;
  std::string path = "/";
};
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

struct HttpAnswer {
  bool ok = false;
  int status = 0;
  std::string body;   // de-chunked
  std::string error;  // why there is no answer, for the log
};

// The framing of an answer read so far (raw: every byte received; closed: the
// peer has ended the connection): complete (ok with status and body), failed
// (error set), or not yet either (neither).
HttpAnswer FrameAnswer(std::string_view raw, bool closed);

// Sends request (the whole message, head and body) to url's host and port
// and reads the answer, at most cap bytes, until deadline.
HttpAnswer HttpExchange(const HttpUrl& url, const std::string& request, std::size_t cap,
                        std::chrono::steady_clock::time_point deadline);

}  // namespace platform::router
