// A loopback server for one test: a Python script in tests/support run by
// Debian's /usr/bin/python3 (the system's packages, such as pyftpdlib, are
// there). The script listens on an ephemeral port of 127.0.0.1 (or of the host
// given, such as ::1) and prints it on its first line; the server is ended by
// its process id when the object goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace tests {

class ServerProcess {
 public:
  // script: a path relative to tests/support; host: the address that args make
  // it listen on, for address().
  ServerProcess(const std::string& script, const std::vector<std::string>& args,
                const std::string& host = "127.0.0.1");
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  // The setting that names this server: "127.0.0.1:port" or "[::1]:port".
  std::string address() const;

  // The lines the server printed after its port, once it has ended by itself
  // (it is ended after timeoutMs if it has not).
  std::vector<std::string> Transcript(int timeoutMs = 30000);

 private:
  std::unique_ptr<QProcess> process_;
  std::string host_;
  int port_ = 0;
};

// A scripted FTP server of tests/support/scripted (one behaviour per script,
// see scripted.py): ScriptedServer("split_reply").
class ScriptedServer : public ServerProcess {
 public:
  explicit ScriptedServer(const std::string& name);
};

}  // namespace tests
