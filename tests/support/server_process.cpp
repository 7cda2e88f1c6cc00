#include "support/server_process.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tests {

ServerProcess::ServerProcess(const std::string& script, const std::vector<std::string>& args,
                             const std::string& host)
    : process_(std::make_unique<QProcess>()), host_(host) {
  QStringList arguments{"-u", QString::fromStdString(std::string(TAVEK_SOURCE_DIR "/tests/support/") + script)};
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PYTHONDONTWRITEBYTECODE", "1");  // nothing written into the source tree
  process_->setProcessEnvironment(env);
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->start("/usr/bin/python3", arguments);
  if (!process_->waitForStarted(10000)) {
    ADD_FAILURE() << "cannot start " << script;
    return;
  }
  while (!process_->canReadLine()) {
    if (!process_->waitForReadyRead(10000)) {
      ADD_FAILURE() << script << " printed no port";
      return;
    }
  }
  port_ = process_->readLine().trimmed().toInt();
  if (port_ == 0) ADD_FAILURE() << script << " printed no port";
}

ServerProcess::~ServerProcess() {
  if (process_->state() == QProcess::NotRunning) return;
  process_->terminate();  // SIGTERM to this process id
  if (!process_->waitForFinished(5000)) {
    process_->kill();
    process_->waitForFinished(5000);
  }
}

std::string ServerProcess::address() const {
  const bool ipv6 = host_.find(':') != std::string::npos;
  return (ipv6 ? "[" + host_ + "]:" : host_ + ":") + std::to_string(port_);
}

std::vector<std::string> ServerProcess::Transcript(int timeoutMs) {
  // A server that has ended already (its end seen while the test ran the event
  // loop) has nothing to wait for: waitForFinished would report false.
  if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(timeoutMs)) {
    ADD_FAILURE() << "the server did not end by itself";
    process_->terminate();
    process_->waitForFinished(5000);
  }
  std::vector<std::string> lines;
  const QList<QByteArray> output = process_->readAllStandardOutput().split('\n');
  for (const QByteArray& line : output) {
    if (!line.isEmpty()) lines.push_back(line.toStdString());
  }
  return lines;
}

ScriptedServer::ScriptedServer(const std::string& name) : ServerProcess("scripted/" + name + ".py", {}) {}

}  // namespace tests
