#include "platform/sockets/blocking_wait.h"

#include <poll.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <memory>

namespace platform {
namespace {

struct BlockingCall {
  SOCKET socket = INVALID_SOCKET;
  QEventLoop loop;
  std::unique_ptr<QSocketNotifier> notifier;
  bool ready = false;

  void End(bool isReady) {
    ready = isReady;
    notifier->setEnabled(false);
    loop.exit();
  }
};

BlockingCall* g_current = nullptr;  // the waiting call, if any (GUI thread only)

bool IsReady(int fd, blocking::Readiness readiness) {
  pollfd p{fd, static_cast<short>(readiness == blocking::Readiness::Readable ? POLLIN : POLLOUT), 0};
  // An error or hang-up counts as ready: the call then fails on its own.
  return ::poll(&p, 1, 0) > 0;
}

}  // namespace

namespace blocking {

WaitResult WaitFor(SOCKET s, int fd, Readiness readiness) {
  if (g_current != nullptr) return WaitResult::Busy;
  if (IsReady(fd, readiness)) return WaitResult::Ready;
  BlockingCall call;
  call.socket = s;
  call.notifier = std::make_unique<QSocketNotifier>(
      static_cast<qintptr>(fd), readiness == Readiness::Readable ? QSocketNotifier::Read : QSocketNotifier::Write);
  QObject::connect(call.notifier.get(), &QSocketNotifier::activated, [&call] { call.End(true); });
  g_current = &call;
  call.loop.exec();
  g_current = nullptr;
  // A loop ended by anything but readiness (a cancel, a closed socket, the
  // application quitting) fails the call.
  return call.ready ? WaitResult::Ready : WaitResult::Cancelled;
}

void EndWaitOn(SOCKET s) {
  if (g_current != nullptr && g_current->socket == s) g_current->End(false);
}

}  // namespace blocking

bool WSAIsBlocking() { return g_current != nullptr; }

int WSACancelBlockingCall() {
  if (g_current == nullptr) return SOCKET_ERROR;
  g_current->End(false);
  return 0;
}

}  // namespace platform
