// A small HTTP(S) GET for a short text answer (an address echo service): the
// body when the server answers 200, cut off at a size limit and a time-out.
// HTTPS verifies the server as the program's TLS does: TLS 1.2 or later, the
// system's trust store and the extra CA files (platform/tls_trust.h), the host
// name, or a pinned fingerprint. Redirects are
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
// pinnedSha256, when set (as TlsOptions::pinnedSha256 takes it): the https
// server's certificate must have this fingerprint, which replaces the chain and
// name checks, as for an update URL's pin=.
HttpText HttpGetText(const std::string& url, int timeoutMs, std::size_t maxBytes,
                     const std::string& pinnedSha256 = std::string());

}  // namespace platform
