#include "support/session_script.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <sstream>

namespace tests {

bool CanRunSessionScripts() {
  return !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty();
}

ScriptRun RunSessionScript(const std::string& script, const std::vector<std::string>& args, int timeoutMs) {
  QStringList arguments{QStringLiteral("--"), QStringLiteral("sh"),
                        QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/" + script)};
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  QProcess run;
  run.start(QStringLiteral("dbus-run-session"), arguments);
  if (!run.waitForFinished(timeoutMs)) {
    run.kill();
    run.waitForFinished();
    return {"", script + " did not end"};
  }
  return {QString::fromUtf8(run.readAllStandardOutput()).toStdString(),
          QString::fromUtf8(run.readAllStandardError()).toStdString()};
}

std::map<std::string, std::string> ScriptFields(const std::string& out, const std::string& prefix) {
  std::map<std::string, std::string> fields;
  std::size_t at = 0;
  while (at < out.size() && out.compare(at, prefix.size(), prefix) != 0) {
    const std::size_t next = out.find('\n', at);
    if (next == std::string::npos) return fields;
    at = next + 1;
  }
  if (at >= out.size() && !prefix.empty()) return fields;
  std::istringstream line(out.substr(at, out.find('\n', at) - at));
  for (std::string word; line >> word;) {
    const std::size_t eq = word.find('=');
    if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return fields;
}

std::string ScriptField(const std::map<std::string, std::string>& fields, const std::string& key) {
  const auto it = fields.find(key);
  return it == fields.end() ? "-" : it->second;
}

}  // namespace tests
