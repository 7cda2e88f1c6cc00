#include "platform/help.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/translate.h"

namespace platform {
namespace {

void ShowManualNotOpened(const std::string& place) {
  AfxMessageBox(text::Tr("ヘルプを表示できませんでした (ブラウザを起動できません)。\n"
                         "マニュアルは次の場所にあります:\n\n") +
                    text::FromUtf8(place),
                MB_ICONEXCLAMATION);
}

// Starts xdg-open on the file in a session of its own (it may run the browser in
// the foreground and must outlive the program); returns its pid, or -1.
pid_t SpawnOpener(const std::string& opener, const std::string& file) {
  char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(file.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (::posix_spawnattr_init(&attr) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  const bool ready = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                     ::posix_spawnattr_setsigmask(&attr, &none) == 0 &&
                     ::posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
                     ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                           POSIX_SPAWN_SETSIGDEF) == 0;
  pid_t pid = -1;
  const bool started = ready && ::posix_spawn(&pid, opener.c_str(), &actions, &attr, argv, environ) == 0;
  ::posix_spawnattr_destroy(&attr);
  ::posix_spawn_file_actions_destroy(&actions);
  return started ? pid : -1;
}

// Opens the manual with the desktop's handler, xdg-open, and watches it end
// without blocking: when it fails (no browser to be had, or the browser would not
// start) a message box names the manual's place. Without xdg-open, Qt's own
// opener is asked instead.
void OpenManual(const std::string& place) {
  const QString path = QFile::decodeName(QByteArray::fromStdString(place));
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) ShowManualNotOpened(place);
    return;
  }
  const pid_t pid = SpawnOpener(QFile::encodeName(opener).toStdString(), place);
  if (pid < 0) {
    ShowManualNotOpened(place);
    return;
  }
  // A descriptor that becomes readable when the process ends (glibc 2.36's
  // pidfd_open header cannot be used from C++, hence the system call).
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) {
    // No way to watch it: nothing more to learn of its end (the system collects it
    // when the program ends).
    return;
  }
  auto* watch = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(watch, &QSocketNotifier::activated, watch, [watch, fd, place] {
    watch->setEnabled(false);
    siginfo_t info{};
    const bool ended = ::waitid(P_PIDFD, static_cast<id_t>(fd), &info, WEXITED) == 0;
    ::close(fd);
    watch->deleteLater();
    if (ended && !(info.si_code == CLD_EXITED && info.si_status == 0)) ShowManualNotOpened(place);
  });
}

}  // namespace

std::vector<std::string> ManualCandidates(const std::string& exeDir) {
  std::vector<std::string> places;
  const std::string name = ManualName();
  for (const char* relative : {"/manual/", "/../share/tavek/manual/"}) {
    const QString path = QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(exeDir + relative + name)));
    places.push_back(QFile::encodeName(path).toStdString());
  }
  return places;
}

std::string ManualName() { return text::CurrentLanguage() == text::Language::English ? "tavek.en.html" : "tavek.html"; }

bool OpenHelp(const std::string& exeDir) {
  const std::vector<std::string> places = ManualCandidates(exeDir);
  for (const std::string& place : places) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(place));
    if (QFileInfo(path).isFile()) {
      OpenManual(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
      return true;
    }
  }
  std::string message = text::Tr("ヘルプファイルが見つかりません。次の場所を探しました:\n");
  for (const std::string& place : places) {
    message += '\n';
    message += text::FromUtf8(place);
  }
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  return false;
}

void OpenHelp() { OpenHelp(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()); }

}  // namespace platform
