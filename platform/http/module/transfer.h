// What both clients of the module do alike with a libcurl transfer: the URL's
// check, the options of every transfer, and how a transfer that failed is told.
#pragma once

#include <curl/curl.h>

#include <string>

namespace platform::http::curl {

// libcurl's process-wide set-up, once, before the first handle.
void InitOnce();

struct Target {
  std::string error;   // why the URL is refused; empty when it is usable
  std::string scheme;  // "http" or "https"
  std::string host;    // ACE form, as the URL has it (an IPv6 address in brackets)
};

// The URL's scheme and host, or why it cannot be requested.
Target ParseTarget(const std::string& url);

// The options of every transfer: the URL, HTTP/1.1 alone, http and https
// only, no proxy, no redirect followed, the whole transfer's time-out, no
// connection kept for another transfer (each request's handshake is checked
// by its own rules before it sends anything), no signals, nothing logged.
void SetCommonOptions(CURL* easy, const std::string& url, unsigned timeoutMs);

// Whether the transfer ended because libcurl refused the answer's body as
// malformed (its chunked encoding broken), not for a fault of the connection.
bool BodyMalformed(CURL* easy, CURLcode code);

// Why a transfer that ended with code has no whole answer (not for a time-out
// nor a refused certificate, which the callers tell themselves). headersCame:
// the answer's status line had come, so the body is what broke off.
std::string TransferProblem(CURL* easy, CURLcode code, bool headersCame);

}  // namespace platform::http::curl
