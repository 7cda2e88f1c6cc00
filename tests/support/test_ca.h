// A certificate authority of the tests, made with the openssl command in a
// temporary directory: the CA and, under it, server certificates for
// "localhost" and 127.0.0.1, for another name (one of them with localhost and
// 127.0.0.1 as its common names), and an expired one; besides, a
// self-signed certificate for "localhost" and 127.0.0.1. Servers on loopback
// (tests/support/tls_server.py, aiosmtpd, pyftpdlib) present them; TrustedCa
// lets the program's TLS trust the CA.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace tests {

class TestCa {
 public:
  struct Certificate {
    std::string cert;    // PEM file
    std::string key;     // PEM file of its private key
    std::string sha256;  // fingerprint of the DER form, "AB:CD:..." as openssl prints it
  };

  // One CA for the whole test program, made on first use.
  static const TestCa& Shared();

  TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  const std::string& caFile() const { return caFile_; }  // the CA's certificate (PEM)
  const Certificate& localhost() const { return localhost_; }
  const Certificate& otherName() const { return otherName_; }  // for other.example only
  // Common names localhost and 127.0.0.1, but its subjectAltName names
  // other.example alone: for other.example only (RFC 6125).
  const Certificate& commonNameOnly() const { return commonNameOnly_; }
  const Certificate& expired() const { return expired_; }      // localhost, expired in 2020
  const Certificate& selfSigned() const { return selfSigned_; }

 private:
  TempDir dir_;
  std::string caFile_;
  Certificate localhost_, otherName_, commonNameOnly_, expired_, selfSigned_;
};

// The CA trusted, in addition to the system's, by every TLS connection that
// starts while the object lives (through TAVEK_TLS_CA_FILE, which programs
// started meanwhile inherit).
class TrustedCa {
 public:
  explicit TrustedCa(const TestCa& ca = TestCa::Shared());
  ~TrustedCa();
  TrustedCa(const TrustedCa&) = delete;
  TrustedCa& operator=(const TrustedCa&) = delete;

 private:
  bool hadBefore_ = false;
  std::string before_;
};

}  // namespace tests
