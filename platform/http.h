// HTTP(S) requests that never block the window: a request starts at once and
// its end is posted to the owner window as a message; the answer (or why there
// is none) is then taken by its handle. HTTPS follows the program's TLS rules
// (TLS 1.2 or later, the system's trust store and TAVEK_TLS_CA_FILE, the host
// name verified as the mail's TLS verifies it: by the certificate's
// subjectAltName when it has one, or instead a pinned SHA-256 certificate
// fingerprint), checked on each request's own connection before anything of
// the request is sent. An answer is one only when it has come whole.
// Redirects are not followed: a 3xx is an answer like any other, with its
// Location. Nothing here logs anything, so headers may carry credentials.
// The requests run in the HTTP module (libtavek-http.so, libcurl), loaded
// with the first one; without it each request ends with an error that says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class Window;

namespace http {

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method = "GET";
  std::string url;  // http:// or https://, without user information
  std::vector<Header> headers;
  std::string body;
  unsigned timeoutMs = 60000;  // the whole request, from its start to the answer's end
  // When set (as TlsOptions::pinnedSha256 takes it): the server's certificate
  // must have this fingerprint, which replaces the chain and name checks.
  std::string pinnedSha256;
};

// The most bytes of an answer's body that are kept; the rest is read and dropped.
inline constexpr std::size_t kBodyLimit = 65536;

struct Response {
  int status = 0;        // the HTTP status; 0 when no answer came
  std::string location;  // the Location header (a redirect's target), or empty
  std::string body;      // the first kBodyLimit bytes of the body
  std::string error;     // why no (whole) answer came, in English; empty when one came
  bool timedOut = false; // no complete answer within the request's time-out
  // The Retry-After header (delay seconds, or an HTTP date as seconds from the
  // answer's arrival, 0 when that date has passed); -1 when there is none or it
  // is neither.
  std::int64_t retryAfterSeconds = -1;
};

// Starts the request and returns its handle (never 0). When it has ended,
// message is posted to owner with the handle as wParam and 0 as lParam.
std::uint32_t Send(const Request& request, Window* owner, UINT message);

// The result of an ended request, once; nullopt for an unknown handle or one
// still running.
std::optional<Response> TakeResponse(std::uint32_t handle);

// Ends a running request (or forgets an ended one): no message follows.
void Cancel(std::uint32_t handle);

// Sends requests whose ends it hands to done (on the GUI thread, with the
// request's handle) for as long as it lives, through a message window of its
// own.
class Receiver {
 public:
  explicit Receiver(std::function<void(std::uint32_t handle)> done);
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  std::uint32_t Send(const Request& request);

 private:
  class Messages;
  std::unique_ptr<Messages> messages_;
};

}  // namespace http
}  // namespace platform
