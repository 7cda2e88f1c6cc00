// A real SMTP server (aiosmtpd, tests/support/smtp_server.py) on an ephemeral
// loopback port, which keeps every mail it accepts.
#pragma once

#include <string>
#include <vector>

#include "support/mail_headers.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace tests {

class SmtpServer {
 public:
  struct Mail {
    std::string helo;
    std::string from;
    std::vector<std::string> to;  // the envelope's recipients
    std::string raw;              // the data as it arrived, doubled periods undone
    std::string text;             // raw decoded as ISO-2022-JP (UTF-8)
    DecodedHeaders headers;       // raw's header fields as Python's email package decodes them
    std::string auth;             // the login name the session authenticated with; empty: none
    bool tls = false;             // the session was encrypted
    std::string mechanism;        // the login mechanism; empty: none
  };

  // What the server offers beyond plain SMTP.
  struct Options {
    std::string certFile, keyFile;  // a certificate: STARTTLS, or TLS from the start
    bool requireStartTls = false;
    bool implicitTls = false;
    std::string user, password;     // one login accepted (inside TLS when there is a certificate)
    std::vector<std::string> excluded;  // login mechanisms not offered
    bool ipv6 = false;              // listens on ::1
    bool pipelining = false;        // offers PIPELINING
    // Accepts this access token with OAUTHBEARER and XOAUTH2 (for user); any
    // other token is refused with the error report of RFC 7628.
    std::string bearerToken;
  };

  SmtpServer();
  explicit SmtpServer(const Options& options);

  // The setting that names the server: "127.0.0.1:port" or "[::1]:port".
  std::string address() const { return process_.address(); }
  // The mails accepted so far, in the order they came.
  std::vector<Mail> Mails() const;

 private:
  TempDir out_;
  ServerProcess process_;
};

}  // namespace tests
