#include "support/bind_server.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpServer>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "support/test_ca.h"

namespace tests {
namespace {

// A port free for both UDP and TCP on 127.0.0.1 at this moment.
int FreePort() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    QUdpSocket udp;
    if (!udp.bind(QHostAddress::LocalHost, 0)) continue;
    const quint16 port = udp.localPort();
    QTcpServer tcp;
    if (tcp.listen(QHostAddress::LocalHost, port)) return port;
  }
  return 0;
}

std::string Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished(5000);
  }
  return p.readAllStandardOutput().toStdString();
}

}  // namespace

BindServer::BindServer(const std::string& records) : process_(std::make_unique<QProcess>()) {
  // tsig-keygen's output: key "NAME" { algorithm ...; secret "BASE64"; };
  const std::string key = Run("/usr/sbin/tsig-keygen", {"-a", "hmac-sha256", QString::fromStdString(keyName_)});
  const std::size_t at = key.find("secret \"");
  if (at == std::string::npos) {
    ADD_FAILURE() << "tsig-keygen wrote no key: " << key;
    return;
  }
  secret_ = key.substr(at + 8, key.find('"', at + 8) - at - 8);
  port_ = FreePort();
  dohPort_ = FreePort();
  while (dohPort_ == port_) dohPort_ = FreePort();
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  const std::string d = dir_.path();
  WriteFile(dir_.file("key.conf"), key);
  WriteFile(dir_.file("example.test.zone"),
            "$TTL 300\n@ IN SOA ns.example.test. admin.example.test. 1 3600 600 86400 300\n@ IN NS ns.example.test.\n"
            "ns IN A 127.0.0.1\n" + records + "\n");
  WriteFile(dir_.file("named.conf"),
            "include \"" + d + "/key.conf\";\n"
            "tls local-tls { cert-file \"" + cert.cert + "\"; key-file \"" + cert.key + "\"; };\n"
            "http local { endpoints { \"/dns-query\"; }; };\n"
            "options {\n"
            "  directory \"" + d + "\";\n"
            "  pid-file \"" + d + "/named.pid\";\n"
            "  session-keyfile \"" + d + "/session.key\";\n"
            "  managed-keys-directory \"" + d + "\";\n"
            "  listen-on port " + std::to_string(port_) + " { 127.0.0.1; };\n"
            "  listen-on port " + std::to_string(dohPort_) + " tls local-tls http local { 127.0.0.1; };\n"
            "  listen-on-v6 { none; };\n"
            "  recursion no;\n  dnssec-validation no;\n  allow-query { any; };\n"
            "};\n"
            "controls { };\n"
            "zone \"example.test\" { type primary; file \"example.test.zone\"; allow-update { key " + keyName_ + "; }; };\n");
  process_->setStandardOutputFile(QString::fromStdString(dir_.file("named.log")));
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->start("/usr/sbin/named", {"-g", "-n", "1", "-c", QString::fromStdString(dir_.file("named.conf"))});
  if (!process_->waitForStarted(10000)) {
    ADD_FAILURE() << "named does not start";
    return;
  }
  for (int i = 0; i < 200; ++i) {
    if (Log().find("running") != std::string::npos) return;
    if (process_->state() == QProcess::NotRunning) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "named is not running:\n" << Log();
}

BindServer::~BindServer() {
  if (process_->state() == QProcess::NotRunning) return;
  process_->terminate();  // SIGTERM to this process id
  if (!process_->waitForFinished(10000)) {
    process_->kill();
    process_->waitForFinished(5000);
  }
}

std::string BindServer::dohUrl() const { return "https://127.0.0.1:" + std::to_string(dohPort_) + "/dns-query"; }

std::string BindServer::Query(const std::string& name, const std::string& type) const {
  std::istringstream in(Run("/usr/bin/dig", {"@127.0.0.1", "-p", QString::number(port_), "+short", "+norecurse",
                                             QString::fromStdString(name), QString::fromStdString(type)}));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : " ") + line;
  return out;
}

int BindServer::UpdatesApplied() const {
  const std::string log = Log();
  int count = 0;
  for (std::size_t at = 0; (at = log.find("updating zone", at)) != std::string::npos; ++at) ++count;
  return count;
}

std::string BindServer::Log() const { return ReadFile(dir_.file("named.log")); }

}  // namespace tests
