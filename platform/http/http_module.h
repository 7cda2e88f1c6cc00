// What the HTTP module (platform/http/module/, libtavek-http.so) provides: the
// HTTP(S) clients of platform/http.h and platform/http_text.h on libcurl,
// loaded with the first request, so a start of the program maps neither
// libcurl nor what it pulls in (OpenSSL, Kerberos' GSS-API, LDAP, SSH).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/http_text.h"

namespace platform::http {

struct HttpModule {
  // Starts request and returns its handle (never 0). pin is the request's
  // pinnedSha256 in its normal form (tls::NormalizedPin): empty when none is
  // set or when it is no fingerprint, which the request then ends with. ended
  // is called with the handle on the GUI thread once the request has ended
  // (possibly before send returns); never after cancel.
  std::uint32_t (*send)(const Request& request, const std::string& pin, std::function<void(std::uint32_t)> ended);
  // TakeResponse and Cancel of platform/http.h for the module's handles.
  std::optional<Response> (*takeResponse)(std::uint32_t handle);
  void (*cancel)(std::uint32_t handle);
  // HttpGetText (platform/http_text.h), on the calling worker thread; pin as
  // send's, except that a malformed one arrives as kMalformedPin.
  HttpText (*getText)(const std::string& url, int timeoutMs, std::size_t maxBytes, const std::string& pin);
  // How many times the one TLS configuration of both clients has been built in
  // this process: by the first HTTPS request, and again only when its input
  // (the extra CA files, SSL_CERT_FILE, SSL_CERT_DIR) has changed.
  unsigned (*tlsConfigurationBuilds)();
  // Hands the module the program's source of extra CA files (platform/tls_trust.h).
  void (*setExtraCaFilesSource)(std::vector<std::string> (*source)());
};

// What getText receives for a pin that is no fingerprint.
inline constexpr const char* kMalformedPin = "-";

// The module, loaded on the first call (from any thread); nullptr when it is
// not installed.
const HttpModule* TheHttpModule();

// The error text of a request that needs the module when it is not installed.
inline constexpr const char* kModuleMissing = "HTTP is not available: its module is not installed";

}  // namespace platform::http
