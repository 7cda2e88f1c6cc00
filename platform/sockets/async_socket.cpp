// IPv4 stream sockets on POSIX descriptors. Every descriptor is non-blocking;
// a socket that the program treats as blocking waits in the blocking-call loop
// (platform/sockets/blocking_wait.h) whenever the system answers "would block". An
// asynchronous socket reports its readiness through socket notifiers, posted to
// its owner window as the original service's messages.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <map>
#include <memory>
#include <string>

#include "platform/sockets.h"
#include "platform/sockets/blocking_wait.h"
#include "platform/window.h"

namespace platform {
namespace {

struct Entry {
  int fd = -1;
  Window* owner = nullptr;  // set by WSAAsyncSelect
  UINT message = 0;
  long events = 0;
  bool async = false;
  bool connecting = false;
  std::string unsent;  // the tail of asynchronous sends, written as the socket becomes writable
  std::unique_ptr<QSocketNotifier> readNotifier;
  std::unique_ptr<QSocketNotifier> writeNotifier;
};

// Never destroyed: sockets still open at exit are left to the system.
struct Table {
  SOCKET lastHandle = 0;
  std::map<SOCKET, Entry> sockets;
};

Table& Sockets() {
  static auto* table = new Table;
  return *table;
}

thread_local int t_lastError = 0;

int Fail(int error) {
  t_lastError = error;
  return SOCKET_ERROR;
}

int ErrorFromErrno(int e) {
  switch (e) {
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EINVAL: return WSAEINVAL;
    case ENOTSOCK: return WSAENOTSOCK;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: return WSAECONNRESET;
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS: return WSAENOBUFS;
    case ENOMEM: return WSAENOBUFS;
    case ENOTCONN: return WSAENOTCONN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAENETDOWN;
  }
}

int FailFromErrno() { return Fail(ErrorFromErrno(errno)); }

Entry* Find(SOCKET s) {
  auto& sockets = Sockets().sockets;
  auto it = sockets.find(s);
  return it == sockets.end() ? nullptr : &it->second;
}

sockaddr_in ToNative(const SOCKADDR_IN& a) {
  sockaddr_in n{};
  n.sin_family = AF_INET;
  n.sin_port = a.sin_port;
  n.sin_addr.s_addr = a.sin_addr;
  return n;
}

SOCKADDR_IN FromNative(const sockaddr_in& n) { return SOCKADDR_IN{n.sin_port, n.sin_addr.s_addr}; }

void Post(SOCKET s, const Entry& e, long event, int error) {
  if (e.owner != nullptr && (e.events & event) != 0) {
    e.owner->PostMessage(e.message, s, MAKELPARAM(static_cast<UINT>(event), static_cast<UINT>(error)));
  }
}

// Writes what the system takes of the kept tail; false on a hard error.
bool FlushUnsent(Entry& e) {
  while (!e.unsent.empty()) {
    const ssize_t n = ::send(e.fd, e.unsent.data(), e.unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return true;
      e.unsent.clear();
      return false;
    }
    e.unsent.erase(0, static_cast<std::size_t>(n));
  }
  return true;
}

void UpdateWriteNotifier(Entry& e) {
  if (e.writeNotifier) e.writeNotifier->setEnabled(e.connecting || !e.unsent.empty());
}

void OnReadable(SOCKET s) {
  Entry* e = Find(s);
  if (e == nullptr) return;
  // One notification until the owner reads; recv turns the notifier on again.
  e->readNotifier->setEnabled(false);
  Post(s, *e, kFdRead, 0);
}

void OnWritable(SOCKET s) {
  Entry* e = Find(s);
  if (e == nullptr) return;
  if (e->connecting) {
    e->connecting = false;
    int error = 0;
    socklen_t len = sizeof error;
    ::getsockopt(e->fd, SOL_SOCKET, SO_ERROR, &error, &len);
    const int wsaError = error == 0 ? 0 : ErrorFromErrno(error);
    Post(s, *e, kFdConnect, wsaError);
    if (wsaError == 0) Post(s, *e, kFdWrite, 0);
    e = Find(s);  // posting never re-enters, but stay safe against a closed socket
    if (e == nullptr) return;
  }
  const bool hadTail = !e->unsent.empty();
  FlushUnsent(*e);
  UpdateWriteNotifier(*e);
  // The socket took the last of a kept tail: it is writable again, as a send that
  // could not finish at once is answered by FD_WRITE.
  if (hadTail && e->unsent.empty()) Post(s, *e, kFdWrite, 0);
}

void StopNotifications(Entry& e) {
  if (e.readNotifier) e.readNotifier->setEnabled(false);
  if (e.writeNotifier) e.writeNotifier->setEnabled(false);
  e.readNotifier.reset();
  e.writeNotifier.reset();
}

SOCKET Register(int fd) {
  Table& t = Sockets();
  const SOCKET s = ++t.lastHandle;
  t.sockets[s].fd = fd;
  return s;
}

}  // namespace

SOCKET socket() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    FailFromErrno();
    return INVALID_SOCKET;
  }
  return Register(fd);
}

int closesocket(SOCKET s) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  blocking::EndWaitOn(s);
  StopNotifications(*e);
  ::close(e->fd);
  Sockets().sockets.erase(s);
  return 0;
}

int WSAAsyncSelect(SOCKET s, Window* owner, UINT message, long events) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  StopNotifications(*e);
  e->async = true;
  e->owner = owner;
  e->message = message;
  e->events = events;
  if (owner == nullptr || events == 0) return 0;
  e->readNotifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(e->fd), QSocketNotifier::Read);
  QObject::connect(e->readNotifier.get(), &QSocketNotifier::activated, [s] { OnReadable(s); });
  e->writeNotifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(e->fd), QSocketNotifier::Write);
  QObject::connect(e->writeNotifier.get(), &QSocketNotifier::activated, [s] { OnWritable(s); });
  UpdateWriteNotifier(*e);
  return 0;
}

void CancelSocketsFor(const Window* owner) {
  for (auto& [s, e] : Sockets().sockets) {
    if (e.owner == owner) {
      StopNotifications(e);
      e.owner = nullptr;
    }
  }
}

int connect(SOCKET s, const SOCKADDR_IN& to) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  const sockaddr_in addr = ToNative(to);
  if (::connect(e->fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
    // Connected at once (loopback may do that): the notifications come as usual.
    if (e->async) {
      e->connecting = true;
      UpdateWriteNotifier(*e);
    }
    return 0;
  }
  if (errno != EINPROGRESS) {
    const int error = ErrorFromErrno(errno);
    // Refused at once (loopback does that): reported like a refusal that takes time.
    if (e->async) Post(s, *e, kFdConnect, error);
    return Fail(error);
  }
  if (e->async) {
    e->connecting = true;
    UpdateWriteNotifier(*e);
    return Fail(WSAEWOULDBLOCK);
  }
  const blocking::WaitResult r = blocking::WaitFor(s, e->fd, blocking::Readiness::Writable);
  if (r == blocking::WaitResult::Busy) return Fail(WSAEINPROGRESS);
  if (r == blocking::WaitResult::Cancelled) return Fail(WSAEINTR);
  int error = 0;
  socklen_t len = sizeof error;
  ::getsockopt(e->fd, SOL_SOCKET, SO_ERROR, &error, &len);
  return error == 0 ? 0 : Fail(ErrorFromErrno(error));
}

int bind(SOCKET s, const SOCKADDR_IN& local) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  const sockaddr_in addr = ToNative(local);
  return ::bind(e->fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ? 0 : FailFromErrno();
}

int listen(SOCKET s, int backlog) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  return ::listen(e->fd, backlog) == 0 ? 0 : FailFromErrno();
}

int getsockname(SOCKET s, SOCKADDR_IN& local) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(e->fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return FailFromErrno();
  local = FromNative(addr);
  return 0;
}

int getpeername(SOCKET s, SOCKADDR_IN& peer) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(e->fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return FailFromErrno();
  peer = FromNative(addr);
  return 0;
}

int setsockopt(SOCKET s, SocketOption option, int value) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  const int name = option == SocketOption::ReuseAddress ? SO_REUSEADDR : SO_OOBINLINE;
  return ::setsockopt(e->fd, SOL_SOCKET, name, &value, sizeof value) == 0 ? 0 : FailFromErrno();
}

SOCKET accept(SOCKET s, SOCKADDR_IN* peer) {
  for (;;) {
    Entry* e = Find(s);
    if (e == nullptr) {
      Fail(WSAENOTSOCK);
      return INVALID_SOCKET;
    }
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    const int fd = ::accept4(e->fd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      if (peer != nullptr) *peer = FromNative(addr);
      return Register(fd);
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno != EAGAIN || e->async) {
      FailFromErrno();
      return INVALID_SOCKET;
    }
    const blocking::WaitResult r = blocking::WaitFor(s, e->fd, blocking::Readiness::Readable);
    if (r != blocking::WaitResult::Ready) {
      Fail(r == blocking::WaitResult::Busy ? WSAEINPROGRESS : WSAEINTR);
      return INVALID_SOCKET;
    }
  }
}

bool HasUnsentData(SOCKET s) {
  Entry* e = Find(s);
  return e != nullptr && !e->unsent.empty();
}

int send(SOCKET s, const char* data, int len) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  if (len < 0 || (data == nullptr && len > 0)) return Fail(WSAEINVAL);
  std::size_t done = 0;
  const auto size = static_cast<std::size_t>(len);
  if (e->async) {
    if (e->unsent.empty()) {
      while (done < size) {
        const ssize_t n = ::send(e->fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
          if (errno == EINTR) continue;
          if (errno == EAGAIN) break;
          return FailFromErrno();
        }
        done += static_cast<std::size_t>(n);
      }
    }
    e->unsent.append(data + done, size - done);
    UpdateWriteNotifier(*e);
    return len;
  }
  while (done < size) {
    const ssize_t n = ::send(e->fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return FailFromErrno();
    const blocking::WaitResult r = blocking::WaitFor(s, e->fd, blocking::Readiness::Writable);
    if (r != blocking::WaitResult::Ready) return Fail(r == blocking::WaitResult::Busy ? WSAEINPROGRESS : WSAEINTR);
    e = Find(s);
    if (e == nullptr) return Fail(WSAEINTR);
  }
  return len;
}

int recv(SOCKET s, char* buf, int len) {
  for (;;) {
    Entry* e = Find(s);
    if (e == nullptr) return Fail(WSAENOTSOCK);
    if (len < 0 || (buf == nullptr && len > 0)) return Fail(WSAEINVAL);
    const ssize_t n = ::recv(e->fd, buf, static_cast<std::size_t>(len), MSG_DONTWAIT);
    const int savedErrno = errno;
    if (e->async) {
      // Data read, or none there: FD_READ comes again when (more) data waits.
      // The end of the stream and errors leave the notifier off.
      if (e->readNotifier && (n > 0 || (n < 0 && savedErrno == EAGAIN))) e->readNotifier->setEnabled(true);
      if (n < 0) return Fail(ErrorFromErrno(savedErrno));
      return static_cast<int>(n);
    }
    if (n >= 0) return static_cast<int>(n);
    if (savedErrno == EINTR) continue;
    if (savedErrno != EAGAIN) return Fail(ErrorFromErrno(savedErrno));
    const blocking::WaitResult r = blocking::WaitFor(s, e->fd, blocking::Readiness::Readable);
    if (r != blocking::WaitResult::Ready) return Fail(r == blocking::WaitResult::Busy ? WSAEINPROGRESS : WSAEINTR);
  }
}

int shutdown(SOCKET s, int how) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  const int native = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
  return ::shutdown(e->fd, native) == 0 ? 0 : FailFromErrno();
}

int WSAGetLastError() { return t_lastError; }

}  // namespace platform
