// The log's texts for a refused certificate or pin, shared by the TLS module
// (OpenSSL) and the HTTP module (libcurl), so that both say the same.
#pragma once

#include <string>

namespace platform::tls::certificate_text {

inline constexpr const char* kExpired = "certificate has expired";
inline constexpr const char* kNotYetValid = "certificate is not yet valid";
inline constexpr const char* kIssuerUnknown = "certificate issuer is unknown";
inline constexpr const char* kPinMismatch = "certificate does not match the pinned fingerprint";
inline constexpr const char* kBadPin = "the pinned fingerprint is no SHA-256 fingerprint";

inline std::string NotFor(const std::string& host) { return "certificate is not for " + host; }

// The pin refused, with the fingerprint the server presented (lower-case hex,
// the setting's form), so that a renewed certificate can be pinned anew.
inline std::string PinMismatch(const std::string& presentedSha256) {
  if (presentedSha256.empty()) return kPinMismatch;
  return std::string(kPinMismatch) + "; the server presented SHA-256 " + presentedSha256;
}

}  // namespace platform::tls::certificate_text
