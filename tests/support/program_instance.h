// A process of the program itself, started in its own working and runtime
// directories and killed by its process id when the object goes if it is
// still running.
#pragma once

#include <QProcess>
#include <string>

#include "support/temp_dir.h"

namespace tests {

// The built program.
std::string ProgramPath();
// A copy of the program under another name in dir (another application name).
std::string CopyProgramAs(const TempDir& dir, const std::string& name);

class ProgramInstance {
 public:
  ProgramInstance(const std::string& executable, const TempDir& runtime, const TempDir& work);
  ~ProgramInstance();
  ProgramInstance(const ProgramInstance&) = delete;
  ProgramInstance& operator=(const ProgramInstance&) = delete;

  bool EndsWithin(int ms) { return process_.waitForFinished(ms); }
  bool Running() const { return process_.state() == QProcess::Running; }
  int ExitCode() const { return process_.exitCode(); }
  // Whether it ended by itself (by exit, not by a signal it did not handle).
  bool ExitedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
  long long Pid() const { return process_.processId(); }
  void Kill();

 private:
  QProcess process_;
};

}  // namespace tests
