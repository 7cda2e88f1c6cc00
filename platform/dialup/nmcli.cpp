#include "platform/dialup/nmcli.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "platform/remote_access.h"

namespace platform::nmcli {
namespace {

// Terse output with ':' and '\' escaped in values.
const QStringList kTerse = {"--terse", "--escape", "yes"};

constexpr int kStartTimeoutMs = 5000;

QProcess* NewProcess(const Program& program, const QStringList& args, QObject* parent) {
  if (program.path.isEmpty()) return nullptr;
  auto* process = new QProcess(parent);
  process->setProcessEnvironment(program.environment);
  process->setStandardInputFile(QProcess::nullDevice());  // never a prompt
  process->setStandardErrorFile(QProcess::nullDevice());
  process->setProgram(program.path);
  process->setArguments(args);
  return process;
}

QProcess* NewProcess(const QStringList& args, QObject* parent) { return NewProcess(Find(), args, parent); }

}  // namespace

Program Find() {
  Program program{QStandardPaths::findExecutable("nmcli"), QProcessEnvironment::systemEnvironment()};
  // Untranslated words, and names printed in UTF-8 whatever the user's locale.
  program.environment.insert("LC_ALL", "C.UTF-8");
  return program;
}

QStringList ProfilesCommand() {
  return kTerse + QStringList{"--fields", "NAME,UUID,TYPE", "connection", "show", "--order", "name:path"};
}

QStringList ActiveCommand() {
  return kTerse + QStringList{"--fields", "NAME,UUID,TYPE,DEVICE,STATE", "connection", "show", "--active"};
}

QStringList DevicesCommand() {
  return kTerse + QStringList{"--fields", "GENERAL.DEVICE,GENERAL.STATE,GENERAL.CON-UUID", "device", "show"};
}

QStringList UpCommand(const std::string& uuid) {
  return {"--wait", QString::number(kUpWaitSeconds), "connection", "up", "uuid", QString::fromStdString(uuid)};
}

QStringList DownCommand(const std::string& uuid) {
  return {"connection", "down", "uuid", QString::fromStdString(uuid)};
}

Output Run(const QStringList& args, int timeoutMs) { return Run(Find(), args, timeoutMs); }

Output Run(const Program& program, const QStringList& args, int timeoutMs) {
  QProcess* process = NewProcess(program, args, nullptr);
  if (process == nullptr) return {RAS_ERROR_NO_NMCLI, {}};
  Output result;
  process->start();
  if (!process->waitForStarted(timeoutMs)) {
    result.error = RAS_ERROR_NO_NMCLI;
  } else if (!process->waitForFinished(timeoutMs)) {
    process->kill();
    process->waitForFinished(-1);
    result.error = RAS_ERROR_STALLED;
  } else {
    result.error = ErrorOf(*process);
    result.out = process->readAllStandardOutput().toStdString();
  }
  delete process;
  return result;
}

QProcess* Start(const QStringList& args, QObject* parent) {
  QProcess* process = NewProcess(args, parent);
  if (process == nullptr) return nullptr;
  process->start();
  if (!process->waitForStarted(kStartTimeoutMs)) {
    delete process;
    return nullptr;
  }
  return process;
}

bool StartDetached(const QStringList& args) {
  QProcess* process = NewProcess(args, nullptr);
  if (process == nullptr) return false;
  const bool started = process->startDetached();
  delete process;
  return started;
}

UINT ErrorOf(const QProcess& process) {
  if (process.exitStatus() != QProcess::NormalExit) return RAS_ERROR_CRASHED;
  return static_cast<UINT>(process.exitCode());
}

}  // namespace platform::nmcli
