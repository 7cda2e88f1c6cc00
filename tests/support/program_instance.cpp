#include "support/program_instance.h"

#include <filesystem>

namespace tests {

std::string ProgramPath() { return std::string(TAVEK_BINARY_DIR) + "/tavek"; }

std::string CopyProgramAs(const TempDir& dir, const std::string& name) {
  const std::string path = dir.file(name);
  std::filesystem::copy_file(ProgramPath(), path);
  return path;
}

ProgramInstance::ProgramInstance(const std::string& executable, const TempDir& runtime, const TempDir& work) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(work.path()));
  process_.setProcessEnvironment(env);
  process_.setWorkingDirectory(QString::fromStdString(work.path()));
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QString::fromStdString(executable), {});
  process_.waitForStarted(5000);
}

ProgramInstance::~ProgramInstance() {
  if (process_.state() != QProcess::NotRunning) Kill();
}

void ProgramInstance::Kill() {
  process_.kill();
  process_.waitForFinished(5000);
}

}  // namespace tests
