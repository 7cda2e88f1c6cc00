// IPv4 stream sockets on POSIX descriptors. Every descriptor is non-blocking;
// a socket that the program treats as blocking waits in the blocking-call loop
// (platform/sockets/blocking_wait.h) whenever the system answers "would block". An
// asynchronous socket reports its readiness through socket notifiers, posted to
// its owner window as the original service's messages. A socket's readiness to
// read goes to its owner at once, from the notifier, when no socket message is
// waiting in the queue (so the order of the messages stays as posted): one pass
// of the event loop per reply instead of two.
//
// A socket may carry TLS (platform/tls.h): its channel (platform/tls/) then
// takes the place of the system's send and recv, and says which readiness it
// waits for; the handshake of an asynchronous socket is driven by the same
// notifiers, its owner seeing none of it until kFdTls.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/sockets.h"
#include "platform/sockets/blocking_wait.h"
#include "platform/tls.h"
#include "platform/tls/tls_channel.h"
#include "platform/window.h"

namespace platform {
namespace {

enum class TlsState {
  None,             // plain
  AwaitingConnect,  // StartTls before the connection came up
  Handshaking,
  Active,
  Failed,  // nothing goes in or out any more
};

struct Entry {
  int fd = -1;
  Window* owner = nullptr;  // set by WSAAsyncSelect
  UINT message = 0;
  long events = 0;
  bool async = false;
  bool connecting = false;
  // The tail of asynchronous sends, written as the socket becomes writable; on a
  // TLS socket, plaintext (kept during the handshake too).
  std::string unsent;
  std::unique_ptr<QSocketNotifier> readNotifier;
  std::unique_ptr<QSocketNotifier> writeNotifier;

  TlsState tlsState = TlsState::None;
  std::unique_ptr<tls::Channel> tls;
  tls::Io handshakeWants = tls::Io::WantWrite;
  bool readWantsWrite = false;  // a TLS read waits for writability (FD_READ follows it)
  bool delivering = false;         // the owner is handling an FD_READ handed over at once
  bool readSinceDelivery = false;  // and has read meanwhile
  std::string tlsError;

  bool InHandshake() const { return tlsState == TlsState::AwaitingConnect || tlsState == TlsState::Handshaking; }
};

// Never destroyed: sockets still open at exit are left to the system.
struct Table {
  SOCKET lastHandle = 0;
  std::map<SOCKET, Entry> sockets;
  int queued = 0;  // socket messages posted and not yet handled or dropped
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

// The IPv4 calls go through those for either family.
SOCKADDR_INET ToInet(const SOCKADDR_IN& a) {
  SOCKADDR_INET inet;
  inet.port = a.sin_port;
  std::memcpy(inet.addr.data(), &a.sin_addr, 4);
  return inet;
}

// An IPv6 address reads as port 0 at 0.0.0.0.
SOCKADDR_IN ToIpv4(const SOCKADDR_INET& a) {
  SOCKADDR_IN v4;
  if (a.family == 4) {
    v4.sin_port = a.port;
    std::memcpy(&v4.sin_addr, a.addr.data(), 4);
  }
  return v4;
}

// An address of either family in the system's form.
struct NativeAddress {
  sockaddr_storage storage{};
  socklen_t len = sizeof storage;
  sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
};

NativeAddress ToNative(const SOCKADDR_INET& a) {
  NativeAddress n;
  if (a.family == 6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&n.storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = a.port;
    std::memcpy(&in6->sin6_addr, a.addr.data(), 16);
    n.len = sizeof *in6;
  } else {
    auto* in = reinterpret_cast<sockaddr_in*>(&n.storage);
    in->sin_family = AF_INET;
    in->sin_port = a.port;
    std::memcpy(&in->sin_addr, a.addr.data(), 4);
    n.len = sizeof *in;
  }
  return n;
}

// false for a family other than IPv4 and IPv6.
bool FromNative(const sockaddr_storage& n, SOCKADDR_INET& a) {
  a = SOCKADDR_INET{};
  if (n.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&n);
    a.family = 6;
    a.port = in6->sin6_port;
    std::memcpy(a.addr.data(), &in6->sin6_addr, 16);
    return true;
  }
  if (n.ss_family != AF_INET) return false;
  const auto* in = reinterpret_cast<const sockaddr_in*>(&n);
  a.port = in->sin_port;
  std::memcpy(a.addr.data(), &in->sin_addr, 4);
  return true;
}

void Queue(SOCKET s, const Entry& e, long event, int error) {
  ++Sockets().queued;
  e.owner->PostMessage(e.message, s, MAKELPARAM(static_cast<UINT>(event), static_cast<UINT>(error)),
                       [] { --Sockets().queued; });
}

void Post(SOCKET s, const Entry& e, long event, int error) {
  if (e.owner != nullptr && (e.events & event) != 0) Queue(s, e, event, error);
}

// kFdTls goes to the owner whatever its event mask.
void PostTlsEnd(SOCKET s, const Entry& e, int error) {
  if (e.owner != nullptr) Queue(s, e, kFdTls, error);
}

// FD_READ from the read notifier: handed over at once, unless socket messages
// wait in the queue (which it must not overtake) or the owner is still handling
// the last one (a loop run inside it): then posted, the notifier off until the
// owner reads. Handed over at once, the notifier stays on when the owner read
// during the message, which spares turning it off and on for every reply.
void Deliver(SOCKET s, Entry& e) {
  if (e.owner == nullptr || (e.events & kFdRead) == 0) {
    e.readNotifier->setEnabled(false);
    return;
  }
  if (e.delivering || Sockets().queued > 0) {
    e.readNotifier->setEnabled(false);
    Queue(s, e, kFdRead, 0);
    return;
  }
  e.delivering = true;
  e.readSinceDelivery = false;
  e.owner->SendMessage(e.message, s, MAKELPARAM(static_cast<UINT>(kFdRead), 0U));
  // The owner may have closed the socket, or selected its events afresh.
  Entry* after = Find(s);
  if (after == nullptr || !after->delivering) return;
  after->delivering = false;
  if (!after->readSinceDelivery && after->readNotifier) after->readNotifier->setEnabled(false);
}

// One step of a send or a recv, on the system's socket or through TLS.
enum class Step { Done, WantRead, WantWrite, Failed };

Step FromTls(const Entry& e, tls::Io io, int* error) {
  switch (io) {
    case tls::Io::Done:
    case tls::Io::Closed: return Step::Done;
    case tls::Io::WantRead: return Step::WantRead;
    case tls::Io::WantWrite: return Step::WantWrite;
    case tls::Io::Failed: break;
  }
  *error = ErrorFromErrno(e.tls->Errno());
  return Step::Failed;
}

// Writes some of data: *n bytes taken (Done), or *error after Failed.
Step WriteSome(Entry& e, const char* data, std::size_t len, std::size_t* n, int* error) {
  if (e.tls) {
    *n = 0;
    const tls::Io io = e.tls->Write(data, len, n);
    // After the peer's close_notify nothing more goes out: a write that took
    // nothing must not be taken as progress, or the caller would loop.
    if (io == tls::Io::Closed) {
      *error = WSAECONNRESET;
      return Step::Failed;
    }
    return FromTls(e, io, error);
  }
  for (;;) {
    const ssize_t r = ::send(e.fd, data, len, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r >= 0) {
      *n = static_cast<std::size_t>(r);
      return Step::Done;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return Step::WantWrite;
    *error = ErrorFromErrno(errno);
    return Step::Failed;
  }
}

// Reads some bytes into buf: *n of them (Done; 0 at the end of the stream, which
// on TLS is the peer's close_notify), or *error after Failed.
Step ReadSome(Entry& e, char* buf, std::size_t len, std::size_t* n, int* error) {
  if (e.tls) {
    *n = 0;
    if (len == 0) return Step::Done;
    return FromTls(e, e.tls->Read(buf, len, n), error);
  }
  for (;;) {
    const ssize_t r = ::recv(e.fd, buf, len, MSG_DONTWAIT);
    if (r >= 0) {
      *n = static_cast<std::size_t>(r);
      return Step::Done;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return Step::WantRead;
    *error = ErrorFromErrno(errno);
    return Step::Failed;
  }
}

// Writes what the socket takes of the kept tail; false on a hard error. What has
// gone out is cut from the tail once at the end: TLS takes one record per write.
bool FlushUnsent(Entry& e) {
  std::size_t done = 0;
  while (done < e.unsent.size()) {
    std::size_t n = 0;
    int error = 0;
    const Step step = WriteSome(e, e.unsent.data() + done, e.unsent.size() - done, &n, &error);
    if (step == Step::WantWrite) break;
    // A TLS write that waits for reading would be renegotiation, which is refused.
    if (step != Step::Done) {
      e.unsent.clear();
      return false;
    }
    done += n;
  }
  e.unsent.erase(0, done);
  return true;
}

void UpdateWriteNotifier(Entry& e) {
  if (!e.writeNotifier) return;
  bool wanted = false;
  switch (e.tlsState) {
    case TlsState::AwaitingConnect: wanted = e.connecting; break;
    case TlsState::Handshaking: wanted = e.handshakeWants == tls::Io::WantWrite; break;
    case TlsState::Failed: wanted = false; break;
    case TlsState::None:
    case TlsState::Active: wanted = e.connecting || !e.unsent.empty() || e.readWantsWrite; break;
  }
  e.writeNotifier->setEnabled(wanted);
}

// The read notifier as the state wants it: during a handshake only while the
// handshake waits for data; otherwise on until the next notification.
void ArmReadNotifier(Entry& e) {
  if (!e.readNotifier) return;
  switch (e.tlsState) {
    case TlsState::Handshaking: e.readNotifier->setEnabled(e.handshakeWants == tls::Io::WantRead); break;
    case TlsState::AwaitingConnect:
    case TlsState::Failed: e.readNotifier->setEnabled(false); break;
    case TlsState::None:
    case TlsState::Active: e.readNotifier->setEnabled(true); break;
  }
}

void FailTls(SOCKET s, Entry& e, int error, std::string text) {
  e.tlsState = TlsState::Failed;
  e.tlsError = std::move(text);
  e.unsent.clear();  // plaintext that was waiting for the handshake never goes out
  e.readWantsWrite = false;
  ArmReadNotifier(e);
  UpdateWriteNotifier(e);
  PostTlsEnd(s, e, error);
}

// One step of an asynchronous socket's handshake, run whenever the readiness
// that it waits for has come.
void DriveHandshake(SOCKET s, Entry& e) {
  const tls::Io io = e.tls->Handshake();
  if (io == tls::Io::WantRead || io == tls::Io::WantWrite) {
    e.handshakeWants = io;
    ArmReadNotifier(e);
    UpdateWriteNotifier(e);
    return;
  }
  if (io != tls::Io::Done) {
    FailTls(s, e, ErrorFromErrno(e.tls->Errno()), e.tls->Error());
    return;
  }
  e.tlsState = TlsState::Active;
  PostTlsEnd(s, e, 0);
  FlushUnsent(e);  // what was sent during the handshake
  UpdateWriteNotifier(e);
  // Data that came with the handshake's last flight may already wait inside TLS,
  // with nothing more to read on the descriptor.
  if (e.tls->HasPending()) {
    if (e.readNotifier) e.readNotifier->setEnabled(false);
    Post(s, e, kFdRead, 0);
  } else {
    ArmReadNotifier(e);
  }
}

void OnReadable(SOCKET s) {
  Entry* e = Find(s);
  if (e == nullptr) return;
  // One notification until the owner reads; recv turns the notifier on again.
  if (e->tlsState == TlsState::Handshaking) {
    e->readNotifier->setEnabled(false);
    if (e->handshakeWants == tls::Io::WantRead) DriveHandshake(s, *e);
    return;
  }
  // Data can come with the connection itself: FD_CONNECT goes first, and the
  // readiness to read is looked at again once it has been posted.
  if (e->InHandshake() || e->tlsState == TlsState::Failed || e->connecting) {
    e->readNotifier->setEnabled(false);
    return;
  }
  Deliver(s, *e);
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
    if (e->tlsState == TlsState::AwaitingConnect) {
      // The handshake takes the place of FD_WRITE.
      if (wsaError != 0) {
        FailTls(s, *e, wsaError, std::string("connection failed: ") + std::strerror(error));
      } else {
        e->tlsState = TlsState::Handshaking;
        DriveHandshake(s, *e);
      }
      return;
    }
    if (wsaError == 0) Post(s, *e, kFdWrite, 0);
    e = Find(s);  // posting never re-enters, but stay safe against a closed socket
    if (e == nullptr) return;
    ArmReadNotifier(*e);
  }
  if (e->tlsState == TlsState::Handshaking) {
    if (e->handshakeWants == tls::Io::WantWrite) DriveHandshake(s, *e);
    return;
  }
  if (e->readWantsWrite) {
    // The TLS read that waited can go on: the owner reads again.
    e->readWantsWrite = false;
    Post(s, *e, kFdRead, 0);
  }
  const bool hadTail = !e->unsent.empty();
  FlushUnsent(*e);
  UpdateWriteNotifier(*e);
  // The socket took the last of a kept tail: it is writable again, as a send that
  // could not finish at once is answered by FD_WRITE.
  if (hadTail && e->unsent.empty()) Post(s, *e, kFdWrite, 0);
}

// The notifiers go later: the owner may close its socket while handling the
// message that a notifier's own signal delivered.
void StopNotifications(Entry& e) {
  for (auto* notifier : {&e.readNotifier, &e.writeNotifier}) {
    if (*notifier) {
      (*notifier)->setEnabled(false);
      notifier->release()->deleteLater();
    }
  }
}

int WaitError(blocking::WaitResult r) { return r == blocking::WaitResult::Busy ? WSAEINPROGRESS : WSAEINTR; }

SOCKET Register(int fd) {
  Table& t = Sockets();
  const SOCKET s = ++t.lastHandle;
  t.sockets[s].fd = fd;
  return s;
}

}  // namespace

SOCKET socket() { return socket(4); }

SOCKET socket(int family) {
  const int fd = ::socket(family == 6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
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
  if (e->tls) {
    if (e->tlsState == TlsState::Active && e->unsent.empty()) e->tls->SendCloseNotify();
    e->tls.reset();
  }
  ::close(e->fd);
  Sockets().sockets.erase(s);
  return 0;
}

int WSAAsyncSelect(SOCKET s, Window* owner, UINT message, long events) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  StopNotifications(*e);
  e->delivering = false;
  e->async = true;
  e->owner = owner;
  e->message = message;
  e->events = events;
  if (owner == nullptr || events == 0) return 0;
  e->readNotifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(e->fd), QSocketNotifier::Read);
  QObject::connect(e->readNotifier.get(), &QSocketNotifier::activated, [s] { OnReadable(s); });
  e->writeNotifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(e->fd), QSocketNotifier::Write);
  QObject::connect(e->writeNotifier.get(), &QSocketNotifier::activated, [s] { OnWritable(s); });
  ArmReadNotifier(*e);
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

int connect(SOCKET s, const SOCKADDR_IN& to) { return connect(s, ToInet(to)); }

int connect(SOCKET s, const SOCKADDR_INET& to) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  NativeAddress addr = ToNative(to);
  if (::connect(e->fd, addr.get(), addr.len) == 0) {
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
  socklen_t errorLen = sizeof error;
  ::getsockopt(e->fd, SOL_SOCKET, SO_ERROR, &error, &errorLen);
  return error == 0 ? 0 : Fail(ErrorFromErrno(error));
}

int bind(SOCKET s, const SOCKADDR_IN& local) { return bind(s, ToInet(local)); }

int bind(SOCKET s, const SOCKADDR_INET& local) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  NativeAddress addr = ToNative(local);
  return ::bind(e->fd, addr.get(), addr.len) == 0 ? 0 : FailFromErrno();
}

int listen(SOCKET s, int backlog) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  return ::listen(e->fd, backlog) == 0 ? 0 : FailFromErrno();
}

namespace {

// getsockname or getpeername (query) of s, in either family.
int AddressOf(SOCKET s, int (*query)(int, sockaddr*, socklen_t*), SOCKADDR_INET& address) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  NativeAddress addr;
  if (query(e->fd, addr.get(), &addr.len) != 0) return FailFromErrno();
  return FromNative(addr.storage, address) ? 0 : Fail(WSAEINVAL);
}

int AddressOf(SOCKET s, int (*query)(int, sockaddr*, socklen_t*), SOCKADDR_IN& address) {
  SOCKADDR_INET inet;
  if (AddressOf(s, query, inet) != 0) return SOCKET_ERROR;
  address = ToIpv4(inet);
  return 0;
}

}  // namespace

int getsockname(SOCKET s, SOCKADDR_IN& local) { return AddressOf(s, ::getsockname, local); }
int getsockname(SOCKET s, SOCKADDR_INET& local) { return AddressOf(s, ::getsockname, local); }
int getpeername(SOCKET s, SOCKADDR_IN& peer) { return AddressOf(s, ::getpeername, peer); }
int getpeername(SOCKET s, SOCKADDR_INET& peer) { return AddressOf(s, ::getpeername, peer); }

int setsockopt(SOCKET s, SocketOption option, int value) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  if (option == SocketOption::NoDelay) {
    return ::setsockopt(e->fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0 ? 0 : FailFromErrno();
  }
  const int name = option == SocketOption::ReuseAddress ? SO_REUSEADDR : SO_OOBINLINE;
  return ::setsockopt(e->fd, SOL_SOCKET, name, &value, sizeof value) == 0 ? 0 : FailFromErrno();
}

SOCKET accept(SOCKET s, SOCKADDR_IN* peer) {
  SOCKADDR_INET any;
  const SOCKET accepted = accept(s, &any);
  if (accepted != INVALID_SOCKET && peer != nullptr) *peer = ToIpv4(any);
  return accepted;
}

SOCKET accept(SOCKET s, SOCKADDR_INET* peer) {
  for (;;) {
    Entry* e = Find(s);
    if (e == nullptr) {
      Fail(WSAENOTSOCK);
      return INVALID_SOCKET;
    }
    NativeAddress addr;
    const int fd = ::accept4(e->fd, addr.get(), &addr.len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      if (peer != nullptr) FromNative(addr.storage, *peer);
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
  if (e->tlsState == TlsState::Failed) return Fail(WSAECONNABORTED);
  std::size_t done = 0;
  const auto size = static_cast<std::size_t>(len);
  if (e->async) {
    // During a handshake the bytes are kept, to go out through TLS once it is up.
    if (e->unsent.empty() && !e->InHandshake()) {
      while (done < size) {
        std::size_t n = 0;
        int error = 0;
        const Step step = WriteSome(*e, data + done, size - done, &n, &error);
        if (step == Step::Failed) return Fail(error);
        if (step != Step::Done) break;
        done += n;
      }
    }
    e->unsent.append(data + done, size - done);
    UpdateWriteNotifier(*e);
    return len;
  }
  // A blocking socket is in its handshake only while StartTls waits.
  if (e->InHandshake()) return Fail(WSAEINPROGRESS);
  while (done < size) {
    std::size_t n = 0;
    int error = 0;
    const Step step = WriteSome(*e, data + done, size - done, &n, &error);
    if (step == Step::Done) {
      done += n;
      continue;
    }
    if (step == Step::Failed) return Fail(error);
    const blocking::WaitResult r = blocking::WaitFor(
        s, e->fd, step == Step::WantRead ? blocking::Readiness::Readable : blocking::Readiness::Writable);
    if (r != blocking::WaitResult::Ready) return Fail(WaitError(r));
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
    if (e->tlsState == TlsState::Failed) return Fail(WSAECONNABORTED);
    if (e->InHandshake()) return Fail(e->async ? WSAEWOULDBLOCK : WSAEINPROGRESS);
    std::size_t n = 0;
    int error = 0;
    const Step step = ReadSome(*e, buf, static_cast<std::size_t>(len), &n, &error);
    if (e->async) {
      // Data read, or none there: FD_READ comes again when (more) data waits; at
      // once when TLS still holds received bytes, which the descriptor does not
      // show. The end of the stream and errors turn the notifier off.
      e->readSinceDelivery = true;
      const bool more = (step == Step::Done && n > 0) || step == Step::WantRead;
      const bool tlsHolds = more && step == Step::Done && e->tls && e->tls->HasPending();
      if (e->readNotifier) e->readNotifier->setEnabled(more && !tlsHolds);
      if (tlsHolds) Post(s, *e, kFdRead, 0);
      if (step == Step::WantWrite) {
        e->readWantsWrite = true;
        UpdateWriteNotifier(*e);
      }
      if (step == Step::Failed) return Fail(error);
      if (step != Step::Done) return Fail(WSAEWOULDBLOCK);
      return static_cast<int>(n);
    }
    if (step == Step::Done) return static_cast<int>(n);
    if (step == Step::Failed) return Fail(error);
    const blocking::WaitResult r = blocking::WaitFor(
        s, e->fd, step == Step::WantRead ? blocking::Readiness::Readable : blocking::Readiness::Writable);
    if (r != blocking::WaitResult::Ready) return Fail(WaitError(r));
  }
}

int shutdown(SOCKET s, int how) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  // The end of our side of a TLS stream is its close_notify, sent before the system's end.
  if (how != SD_RECEIVE && e->tlsState == TlsState::Active && e->unsent.empty()) e->tls->SendCloseNotify();
  const int native = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
  return ::shutdown(e->fd, native) == 0 ? 0 : FailFromErrno();
}

int StartTls(SOCKET s, const TlsOptions& options) {
  Entry* e = Find(s);
  if (e == nullptr) return Fail(WSAENOTSOCK);
  if (e->tlsState != TlsState::None) return Fail(WSAEINVAL);
  // Bytes sent in clear before StartTls must not mix with the handshake.
  if (!e->unsent.empty()) return Fail(WSAEINPROGRESS);
  if (e->async && (e->owner == nullptr || !e->readNotifier)) return Fail(WSAEINVAL);  // nobody to tell
  if (!e->async && WSAIsBlocking()) return Fail(WSAEINPROGRESS);
  const Entry* resume = options.resumeSessionOf != INVALID_SOCKET ? Find(options.resumeSessionOf) : nullptr;
  e->tls = tls::Channel::Create(e->fd, options, &e->tlsError,
                                resume != nullptr && resume->tlsState == TlsState::Active ? resume->tls.get() : nullptr);
  if (!e->tls) {
    // Nothing goes in clear on a socket that was meant to carry TLS.
    e->tlsState = TlsState::Failed;
    ArmReadNotifier(*e);
    UpdateWriteNotifier(*e);
    return Fail(WSAEINVAL);
  }
  if (e->async) {
    e->tlsState = e->connecting ? TlsState::AwaitingConnect : TlsState::Handshaking;
    if (e->tlsState == TlsState::Handshaking) {
      DriveHandshake(s, *e);
    } else {
      ArmReadNotifier(*e);
      UpdateWriteNotifier(*e);
    }
    return 0;
  }
  e->tlsState = TlsState::Handshaking;
  for (;;) {
    const tls::Io io = e->tls->Handshake();
    if (io == tls::Io::Done) {
      e->tlsState = TlsState::Active;
      return 0;
    }
    if (io != tls::Io::WantRead && io != tls::Io::WantWrite) {
      e->tlsState = TlsState::Failed;
      e->tlsError = e->tls->Error();
      return Fail(ErrorFromErrno(e->tls->Errno()));
    }
    const blocking::WaitResult r = blocking::WaitFor(
        s, e->fd, io == tls::Io::WantRead ? blocking::Readiness::Readable : blocking::Readiness::Writable);
    e = Find(s);  // gone when the wait ended because the socket was closed
    if (r != blocking::WaitResult::Ready || e == nullptr) {
      if (e != nullptr) {
        e->tlsState = TlsState::Failed;
        e->tlsError = "TLS handshake cancelled";
      }
      return Fail(WaitError(r));
    }
  }
}

std::string TlsError(SOCKET s) {
  const Entry* e = Find(s);
  return e != nullptr && e->tlsState == TlsState::Failed ? e->tlsError : std::string();
}

bool IsTlsActive(SOCKET s) {
  const Entry* e = Find(s);
  return e != nullptr && e->tlsState == TlsState::Active;
}

bool IsTlsResumed(SOCKET s) {
  const Entry* e = Find(s);
  return e != nullptr && e->tlsState == TlsState::Active && e->tls->Resumed();
}

int WSAGetLastError() { return t_lastError; }

}  // namespace platform
