// A real BIND 9 (Debian's named) on loopback for one test: its named.conf in a
// temporary directory with a TSIG key, the zone example.test (updates allowed
// with that key), a DNS listener and a DNS-over-HTTPS listener (TLS with the
// test CA's localhost certificate), both on ephemeral ports. Started in the
// foreground with its log in a file; ended by its process id when the object goes.
#pragma once

#include <memory>
#include <string>

#include "support/temp_dir.h"

class QProcess;

namespace tests {

class BindServer {
 public:
  // zone: the zone file's records after SOA and NS (one per line).
  explicit BindServer(const std::string& records);
  ~BindServer();
  BindServer(const BindServer&) = delete;
  BindServer& operator=(const BindServer&) = delete;

  int port() const { return port_; }
  int dohPort() const { return dohPort_; }
  const std::string& keyName() const { return keyName_; }
  const std::string& secret() const { return secret_; }  // base64
  // The URL of the DNS-over-HTTPS endpoint.
  std::string dohUrl() const;

  // The records of name and type as dig finds them at the server (sorted, "+short").
  std::string Query(const std::string& name, const std::string& type) const;
  // How many updates the server has applied (its log's "updating zone" lines).
  int UpdatesApplied() const;
  std::string Log() const;

 private:
  TempDir dir_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
  int dohPort_ = 0;
  std::string keyName_ = "tavek-test";
  std::string secret_;
};

}  // namespace tests
