// The program's TLS rules for the module's libcurl requests, shared by both
// clients: TLS 1.2 or later, the system's CAs and the extra CA files (platform/tls_trust.h),
// the server's name checked as the OpenSSL channel checks it (by the
// subjectAltName when it has DNS names, the common name only when it has
// none, no partial wildcards; an address by the IP addresses), or instead a
// pinned SHA-256 certificate fingerprint. All of it is checked in the
// handshake, so a refused certificate ends the request before any byte of it
// is sent.
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

namespace platform::http::curl {

// One request's checks, alive as long as its easy handle.
struct TlsCheck {
  std::string host;  // as the URL has it (ACE form, an address without brackets)
  bool isAddress = false;
  std::string pin;   // normal form; empty: the chain and the name are verified
  std::vector<std::string> caFiles;  // the extra CA files (platform/tls_trust.h) when the request started
  std::string trustInput;            // what the store is built from then (ModuleTrustInput)
  bool pinRefused = false;
  std::string presented;  // a refused certificate's SHA-256 fingerprint (normal form)
  std::string setupError;  // why the TLS configuration could not be made
};

// The check of a request to host (as the URL has it) with pin, and
// the extra CA files read now (on the thread that starts the request).
TlsCheck MakeTlsCheck(const std::string& host, const std::string& pin);

// Sets the TLS options of easy for check (which must outlive the transfer):
// no session kept, the shared trust store, the name or the pin. The store is
// built by the first HTTPS connection and again only when the extra CA files
// has changed since, as the OpenSSL channel keeps its context: reading the
// system's CAs for each request would cost far more than the request.
void SetTlsOptions(CURL* easy, TlsCheck* check);

// How many times the trust store has been built in this process.
unsigned TlsConfigurationBuilds();

// Why the handshake of easy refused the server's certificate, in the log's
// English (without the "TLS: " of the requests).
std::string CertificateProblem(CURL* easy, const TlsCheck& check);

}  // namespace platform::http::curl
