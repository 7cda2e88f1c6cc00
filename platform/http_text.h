// A small HTTP(S) GET for a short text answer (an address echo service): the
// body when the server answers 200, cut off at a size limit and a time-out.
// HTTPS verifies the server as the program's TLS does: TLS 1.2 or later, the
// system's trust store and TAVEK_TLS_CA_FILE, the host name. Redirects are
// followed only when they keep the scheme as safe (https never to http).
// Blocks: call it on a worker thread (platform/background.h). It runs in the
// HTTP module, as platform/http.h's requests do.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct HttpText {
  bool ok = false;
  std::string body;   // when ok
  std::string error;  // why not, in English for the log
};

// url: http:// or https:// (any other scheme is refused without a request).
HttpText HttpGetText(const std::string& url, int timeoutMs, std::size_t maxBytes);

}  // namespace platform
