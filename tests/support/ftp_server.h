// A real FTP server (pyftpdlib, tests/support/ftp_server.py) on an ephemeral
// loopback port, with one account whose home directory has a folder "pub";
// optionally over IPv6, with FTPS, and with the refusals of other servers.
#pragma once

#include <string>
#include <vector>

#include "support/server_process.h"
#include "support/temp_dir.h"

namespace tests {

class FtpServer {
 public:
  struct Account {
    std::string user = "alice";
    std::string password = "s3cret";
    bool noPassword = false;  // "user" alone logs in (230), no "pass" is asked for
  };
  struct Options {
    Account account;
    bool ipv6 = false;               // listens on ::1
    std::string certFile, keyFile;   // FTPS with this certificate
    bool implicitTls = false;        // TLS from the first byte
    bool requireReuse = false;       // data connections must resume the control connection's TLS session
    bool noEpsv = false;             // "EPSV" answered 502
    std::string pasvAddress;         // the address that the "PASV" reply names
  };
  FtpServer() : FtpServer(Account{}) {}
  explicit FtpServer(const Account& account);
  explicit FtpServer(const Options& options);

  // The setting that names the server: "127.0.0.1:port" or "[::1]:port".
  std::string address() const { return process_.address(); }
  // "data tls resumed" or "data tls new" for each protected data connection so far.
  std::vector<std::string> Events() const;
  // A file in "pub" as the server stored it; Exists tells whether there is one.
  std::string File(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // A file in "pub" that is there before the client comes.
  void Put(const std::string& name, const std::string& bytes) const;
  std::vector<std::string> UploadedFiles() const;
  // The verbs of the commands received so far, in lower case.
  std::vector<std::string> Commands() const;

 private:
  TempDir home_;
  TempDir state_;
  ServerProcess process_;
};

}  // namespace tests
