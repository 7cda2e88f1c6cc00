// The certificate checks that both OpenSSL users share, the TLS channel of
// FTP and mail and the HTTP module: a certificate's SHA-256 fingerprint in the
// pins' normal form, and the server's name (or address) that the chain check
// verifies. Header-only: each module has its own copy of OpenSSL's symbols.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <string>

namespace platform::tls {

// Lower-case hex without separators; empty without a certificate.
inline std::string CertificateSha256(X509* certificate) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (certificate == nullptr || X509_digest(certificate, EVP_sha256(), md, &len) != 1) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < len; ++i) {
    text += kDigits[md[i] >> 4];
    text += kDigits[md[i] & 0x0F];
  }
  return text;
}

// The name the certificate must carry: an address among its IP names, a host
// name among its DNS names (the common name only when it has none), with no
// partial wildcards. False when OpenSSL cannot take it.
inline bool VerifyNameOf(X509_VERIFY_PARAM* param, const std::string& host, bool isAddress) {
  if (isAddress) return X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1;
}

}  // namespace platform::tls
