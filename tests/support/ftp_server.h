// A real FTP server (pyftpdlib, tests/support/ftp_server.py) on an ephemeral
// loopback port, with one account whose home directory has a folder "pub".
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
  FtpServer() : FtpServer(Account{}) {}
  explicit FtpServer(const Account& account);

  std::string address() const { return process_.address(); }
  // A file in "pub" as the server stored it; Exists tells whether there is one.
  std::string File(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> UploadedFiles() const;
  // The verbs of the commands received so far, in lower case.
  std::vector<std::string> Commands() const;

 private:
  TempDir home_;
  TempDir state_;
  ServerProcess process_;
};

}  // namespace tests
