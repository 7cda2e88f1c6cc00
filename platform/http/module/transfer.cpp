#include "platform/http/module/transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform::http::curl {

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Target ParseTarget(const std::string& url) {
  Target target;
  std::unique_ptr<CURLU, void (*)(CURLU*)> parts(curl_url(), curl_url_cleanup);
  char* scheme = nullptr;
  char* host = nullptr;
  if (parts == nullptr || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parts.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
      curl_url_get(parts.get(), CURLUPART_HOST, &host, CURLU_PUNYCODE) != CURLUE_OK) {
    target.error = "the URL is malformed";
  } else {
    target.scheme = scheme;
    target.host = host;
    if (target.scheme != "http" && target.scheme != "https") target.error = "the URL is neither http nor https";
  }
  curl_free(scheme);
  curl_free(host);
  return target;
}

namespace {

size_t DropBytes(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

void SetCommonOptions(CURL* easy, const std::string& url, unsigned timeoutMs) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // HTTP/2 where the TLS server offers it (a DNS-over-HTTPS resolver may
  // speak nothing else), HTTP/1.1 otherwise; the checks of the handshake come
  // before either sends anything.
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  curl_easy_setopt(easy, CURLOPT_PROXY, "");  // the request goes to its server, not through the environment's proxy
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // At least a millisecond: libcurl takes 0 for no time-out at all.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1u, timeoutMs)));
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DropBytes);  // never libcurl's default, stdout
}

bool BodyMalformed(CURL* easy, CURLcode code) {
  // A fault of the socket has its errno; libcurl's own refusal of the body (a
  // chunk size that is no number, or too large for one) has none.
  long osError = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
  return code == CURLE_RECV_ERROR && osError == 0;
}

std::string TransferProblem(CURL* easy, CURLcode code, bool headersCame) {
  long osError = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
  switch (code) {
    case CURLE_URL_MALFORMAT: return "the URL is malformed";
    case CURLE_COULDNT_RESOLVE_HOST: return "server not found";
    case CURLE_COULDNT_CONNECT:
      if (osError == ECONNREFUSED) return "connection refused";
      if (osError != 0) return std::string("cannot connect: ") + std::strerror(static_cast<int>(osError));
      return "cannot connect";
    case CURLE_SSL_CONNECT_ERROR: return "TLS handshake failed";
    case CURLE_GOT_NOTHING: return "the server closed the connection";
    case CURLE_SEND_ERROR: return "the server closed the connection";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
      if (headersCame && BodyMalformed(easy, code)) return "the answer's body is malformed";
      return headersCame ? "the answer was cut short: the server closed the connection"
                         : "the server closed the connection";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme is checked first: an answer of HTTP/0.9
      return headersCame ? "the answer is malformed" : "the server's answer is no HTTP";
    default: return std::string("request failed: ") + curl_easy_strerror(code);
  }
}

}  // namespace platform::http::curl
