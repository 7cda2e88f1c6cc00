// Running nmcli: the program found on PATH at each run, its arguments passed as
// they are (never through a shell), the C locale for its words and UTF-8 for
// the names it prints.
#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <string>

#include "platform/types.h"

class QObject;
class QProcess;

namespace platform::nmcli {

// The commands the service runs.
QStringList ProfilesCommand();                     // NAME, UUID, TYPE of every profile
QStringList ActiveCommand();                       // NAME, UUID, TYPE, DEVICE, STATE of the active ones
QStringList DevicesCommand();                      // each device's state and profile UUID
QStringList UpCommand(const std::string& uuid);    // activates, waiting at most kUpWaitSeconds
QStringList DownCommand(const std::string& uuid);  // deactivates

constexpr int kUpWaitSeconds = 90;

struct Output {
  UINT error = 0;  // 0, nmcli's exit status, or one of the service's error codes
  std::string out;
};

// nmcli as found on PATH (empty when it is not there) and the environment it
// runs with, taken on the calling thread: a worker thread that runs it then
// reads neither PATH nor the process's environment.
struct Program {
  QString path;
  QProcessEnvironment environment;
};
Program Find();

// Runs nmcli to its end, stopping it after timeoutMs (RAS_ERROR_STALLED). The
// first form finds it first; the second runs on any thread.
Output Run(const QStringList& args, int timeoutMs);
Output Run(const Program& program, const QStringList& args, int timeoutMs);

// Starts nmcli with its output read through the process; nullptr when it cannot
// be started (nmcli not on PATH, or the start failed).
QProcess* Start(const QStringList& args, QObject* parent);

// Starts nmcli on its own: it runs to its end even if the program ends first.
// false when it cannot be started.
bool StartDetached(const QStringList& args);

// The error code of a finished process: 0 for exit status 0.
UINT ErrorOf(const QProcess& process);

}  // namespace platform::nmcli
