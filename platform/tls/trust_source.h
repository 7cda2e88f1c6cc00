// The modules' side of platform/tls_trust.h: the TLS and HTTP modules ask the
// program for the extra CA files through a function the program hands them
// when it loads them (a module cannot reach the program's symbols itself).
#pragma once

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::tls {

using ExtraCaFilesFunction = std::vector<std::string> (*)();

inline std::atomic<ExtraCaFilesFunction>& ExtraCaFilesSource() {
  static std::atomic<ExtraCaFilesFunction> source{nullptr};
  return source;
}

inline void SetExtraCaFilesSource(ExtraCaFilesFunction source) { ExtraCaFilesSource().store(source); }

// The program's extra CA files (TAVEK_TLS_CA_FILE's alone before the program
// has said).
inline std::vector<std::string> ModuleExtraCaFiles() {
  if (const ExtraCaFilesFunction source = ExtraCaFilesSource().load()) return source();
  const char* env = std::getenv("TAVEK_TLS_CA_FILE");
  return env != nullptr && *env != '\0' ? std::vector<std::string>{env} : std::vector<std::string>{};
}

// What the trusted authorities are built from: the extra files and OpenSSL's
// SSL_CERT_FILE and SSL_CERT_DIR.
inline std::string ModuleTrustInput(const std::vector<std::string>& extraFiles) {
  std::string input;
  for (const std::string& file : extraFiles) input += file + '\n';
  const char* file = std::getenv("SSL_CERT_FILE");
  const char* dir = std::getenv("SSL_CERT_DIR");
  return input + "SSL_CERT_FILE=" + (file ? file : "") + "\nSSL_CERT_DIR=" + (dir ? dir : "") + "\n";
}

}  // namespace platform::tls
