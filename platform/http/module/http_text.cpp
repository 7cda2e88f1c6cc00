// HttpGetText in the HTTP module: libcurl on the calling worker thread, one
// blocking transfer for each hop of the redirects it follows.
#include <curl/curl.h>

#include <chrono>
#include <memory>

#include "platform/http/http_module.h"
#include "platform/http/module/clients.h"
#include "platform/tls/certificate_text.h"
#include "platform/http/module/curl_tls.h"
#include "platform/http/module/transfer.h"

namespace platform::http::curl {
namespace {

constexpr int kMaxRedirects = 3;

struct Received {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLong = false;
};

size_t KeepText(char* data, size_t size, size_t count, void* arg) {
  auto* received = static_cast<Received*>(arg);
  const size_t bytes = size * count;
  if (received->body.size() + bytes > received->maxBytes) {
    received->tooLong = true;
    return 0;  // ends the transfer
  }
  received->body.append(data, bytes);
  return bytes;
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

HttpText GetText(const std::string& url, int timeoutMs, std::size_t maxBytes, const std::string& pin) {
  InitOnce();
  HttpText result;
  if (pin == kMalformedPin) {
    result.error = tls::certificate_text::kBadPin;
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string noAnswer = "no answer within " + std::to_string(timeoutMs) + " ms";
  std::string current = url;
  Target target = ParseTarget(current);
  if (!target.error.empty()) {
    result.error = "not an http:// or https:// URL";
    return result;
  }
  for (int hop = 0;; ++hop) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.error = noAnswer;
      return result;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(curl_slist_append(nullptr, "Accept: text/plain"),
                                                               curl_slist_free_all);
    if (easy == nullptr || headers == nullptr) {
      result.error = "out of memory";
      return result;
    }
    TlsCheck tls = MakeTlsCheck(target.host, pin);
    Received received;
    received.maxBytes = maxBytes;
    SetCommonOptions(easy.get(), current, static_cast<unsigned>(left.count()));
    SetTlsOptions(easy.get(), &tls);
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &KeepText);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &received);
    const CURLcode code = curl_easy_perform(easy.get());
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);

    if (code == CURLE_OPERATION_TIMEDOUT) {
      result.error = noAnswer;
    } else if (received.tooLong) {
      result.error = "the answer is longer than " + std::to_string(maxBytes) + " bytes";
    } else if (!tls.setupError.empty()) {
      result.error = tls.setupError;
    } else if (code == CURLE_PEER_FAILED_VERIFICATION) {
      result.error = CertificateProblem(easy.get(), tls);
    } else if (code != CURLE_OK) {
      // An answer counts only once it has come whole.
      if (status <= 0) {
        result.error = TransferProblem(easy.get(), code, false);
      } else if (BodyMalformed(easy.get(), code)) {
        result.error = "the answer broke off: malformed answer";
      } else {
        result.error = "the answer broke off: " + TransferProblem(easy.get(), code, false);
      }
    } else if (char* to = nullptr; IsRedirect(status) &&
                                   curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &to) == CURLE_OK && to) {
      // Followed only when it keeps the scheme as safe, a few times.
      const Target next = ParseTarget(to);
      if (hop == kMaxRedirects) {
        result.error = "too many redirects";
      } else if (!next.error.empty()) {
        result.error = "redirected to no http:// or https:// URL";
      } else if (target.scheme == "https" && next.scheme == "http") {
        result.error = "redirected from https to http";
      } else {
        current = to;
        target = next;
        continue;
      }
    } else if (status != 200) {
      result.error = "HTTP status " + std::to_string(status);
    } else {
      result.ok = true;
      result.body = std::move(received.body);
    }
    return result;
  }
}

}  // namespace platform::http::curl
