/*
 * Turns SIGTERM, SIGHUP and Qt's Quit event into one callback, and the session manager's commit
 * request into another. The signal handler only writes a byte to a pipe; a socket notifier sees it
 * in the event loop and calls End there, where ordinary code may run. The Quit event reaches the
 * same End through an event filter on the application. The handler finds the pipe through one
 * global, so only one watch can be served at a time.
 */
#include "platform/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// The pipe's write end for the signal handler; -1 while no watch lives.
volatile sig_atomic_t g_nWakeFd = -1;

void OnSignal(int signalNumber) {
  // The handler may interrupt code that is about to read errno, and write can change it.
  const int savedErrno = errno;
  const int fd = g_nWakeFd;
  if (fd >= 0) {
    const char byte = static_cast<char>(signalNumber);
    // A full pipe already holds a wake-up; nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// Catches the application's Quit event (the session manager's quit reaches the
// program as one): the program has no loop of the application's own to end.
class QuitFilter : public QObject {
 public:
  explicit QuitFilter(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
      onQuit_();
      // Stops the event here, so the application does not act on it as well.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onQuit_;
};

}  // namespace

struct SessionEndWatch::Impl {
  std::function<void()> onEnd;
  std::function<void()> onSave;
  int pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  std::unique_ptr<QuitFilter> quitFilter;
  QMetaObject::Connection commitConnection;
  struct sigaction previous[std::size(kSignals)] = {};
  bool ending = false;

  void End() {
    // onEnd may run an event loop of its own, in which another signal or Quit can arrive; that one
    // is dropped. Once onEnd has returned, a new request gets through again.
    if (ending) return;
    ending = true;
    onEnd();
    ending = false;
  }

  void Drain() {
    char buffer[64];
    // The read end does not block, so the loop ends when the pipe is empty. Several waiting
    // signals thus lead to one End.
    while (::read(pipe[0], buffer, sizeof buffer) > 0) {
    }
  }
};

SessionEndWatch::SessionEndWatch(std::function<void()> onEnd, std::function<void()> onSave)
    : d_(std::make_unique<Impl>()) {
  d_->onEnd = std::move(onEnd);
  d_->onSave = std::move(onSave);
  if (::pipe2(d_->pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::perror("tavek: no pipe for the signals that end the program");
  } else {
    d_->notifier = std::make_unique<QSocketNotifier>(d_->pipe[0], QSocketNotifier::Read);
    Impl* d = d_.get();
    QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, [d] {
      d->Drain();
      d->End();
    });
    // Set before the handlers are installed, so that the first signal already finds the pipe.
    g_nWakeFd = d_->pipe[1];
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      struct sigaction action = {};
      action.sa_handler = OnSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      ::sigaction(kSignals[i], &action, &d_->previous[i]);
    }
  }
  if (QCoreApplication* app = QCoreApplication::instance()) {
    Impl* d = d_.get();
    d_->quitFilter = std::make_unique<QuitFilter>([d] { d->End(); });
    app->installEventFilter(d_->quitFilter.get());
#ifndef QT_NO_SESSIONMANAGER
    if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
      d_->commitConnection = QObject::connect(
          gui, &QGuiApplication::commitDataRequest, [d](QSessionManager&) { d->onSave(); });
    }
#endif
  }
}

SessionEndWatch::~SessionEndWatch() {
  // The connected lambda holds a bare pointer to Impl and must not outlive it.
  QObject::disconnect(d_->commitConnection);
  if (d_->pipe[0] >= 0) {
    // The order matters: the old handlers come back first, then the notifier goes, and only then
    // are the descriptors closed, so nothing writes to or watches a closed one.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &d_->previous[i], nullptr);
    g_nWakeFd = -1;
    d_->notifier.reset();
    ::close(d_->pipe[0]);
    ::close(d_->pipe[1]);
  }
}

void QuitAllLoops() { QCoreApplication::exit(0); }

}  // namespace platform
