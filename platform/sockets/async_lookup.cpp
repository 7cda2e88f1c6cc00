// Asynchronous host-name lookups: each runs ResolveHost on a detached worker
// thread and hands its result to a receiver on the GUI thread, which writes the
// caller's buffer and posts the completion to the owner window. The pending
// requests are kept by handle; a request is taken out of the table when it
// completes or is cancelled, so each handle completes at most once and a
// cancelled one never touches its owner or buffer.
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/host_entry.h"
#include "platform/sockets.h"
#include "platform/sockets/host_resolve.h"
#include "platform/window.h"

namespace platform {
namespace {

struct Request {
  Window* owner;
  unsigned int message;
  unsigned char* buf;
  std::size_t buflen;
};

class LookupReceiver;

// Never destroyed: detached workers may still finish while the process exits.
struct LookupTable {
  std::mutex mutex;
  std::uint32_t lastHandle = 0;
  std::map<std::uint32_t, Request> pending;
  LookupReceiver* receiver = nullptr;  // the GUI thread's end, while the application lives
};

LookupTable& Table() {
  static auto* table = new LookupTable;
  return *table;
}

// Lives on the GUI thread as a child of the application object.
class LookupReceiver : public QObject {
 public:
  explicit LookupReceiver(QObject* parent) : QObject(parent) {}
  ~LookupReceiver() override {
    LookupTable& t = Table();
    std::lock_guard lock(t.mutex);
    t.receiver = nullptr;
    t.pending.clear();
  }
};

// What a worker found: the own name's IPv4 entry or a server's of both families.
struct Found {
  std::optional<ResolvedHost> host;
  std::optional<ResolvedServer> server;
};

std::size_t WriteFound(const Request& request, const Found& found) {
  if (found.server) {
    return WriteServerHostEntry(request.buf, request.buflen, found.server->officialName, found.server->addresses);
  }
  return WriteHostEntry(request.buf, request.buflen, found.host->officialName, found.host->addresses);
}

void Complete(std::uint32_t handle, const Found& found) {
  Request request;
  {
    LookupTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.pending.find(handle);
    if (it == t.pending.end()) return;
    request = it->second;
    t.pending.erase(it);
  }
  UINT error = WSAHOST_NOT_FOUND;
  std::size_t needed = 0;
  if (found.host || found.server) {
    needed = WriteFound(request, found);
    error = needed == 0 ? WSAENOBUFS : 0;
  }
  request.owner->PostMessage(request.message, handle, MAKELPARAM(static_cast<UINT>(needed), error));
}

void Work(std::uint32_t handle, std::string name, bool server) {
  Found found;
  if (server) {
    found.server = ResolveServer(name);
  } else {
    found.host = ResolveHost(name);
  }
  LookupTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (t.receiver == nullptr) return;
  QMetaObject::invokeMethod(
      t.receiver, [handle, found = std::move(found)] { Complete(handle, found); }, Qt::QueuedConnection);
}

std::uint32_t NextHandle(LookupTable& t) {
  do {
    ++t.lastHandle;
  } while (t.lastHandle == 0 || t.pending.count(t.lastHandle) != 0);
  return t.lastHandle;
}

std::uint32_t StartLookup(Window* owner, unsigned int message, const char* name, char* buf, int buflen,
                          bool server) {
  QCoreApplication* app = QCoreApplication::instance();
  if (owner == nullptr || name == nullptr || buf == nullptr || buflen <= 0 || app == nullptr) return 0;
  if (QThread::currentThread() != app->thread()) return 0;  // the receiver must live on the GUI thread
  LookupTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (t.receiver == nullptr) t.receiver = new LookupReceiver(app);
  const std::uint32_t handle = NextHandle(t);
  t.pending[handle] = Request{owner, message, reinterpret_cast<unsigned char*>(buf),
                              static_cast<std::size_t>(buflen)};
  try {
    std::thread(Work, handle, std::string(name), server).detach();
  } catch (const std::system_error&) {
    t.pending.erase(handle);
    return 0;
  }
  return handle;
}

}  // namespace

std::uint32_t WSAAsyncGetHostByName(Window* owner, unsigned int message, const char* name, char* buf,
                                    int buflen) {
  return StartLookup(owner, message, name, buf, buflen, false);
}

std::uint32_t WSAAsyncGetAddrInfo(Window* owner, unsigned int message, const char* name, char* buf, int buflen) {
  return StartLookup(owner, message, name, buf, buflen, true);
}

int WSACancelAsyncRequest(std::uint32_t handle) {
  LookupTable& t = Table();
  std::lock_guard lock(t.mutex);
  return t.pending.erase(handle) != 0 ? 0 : -1;
}

void CancelLookupsFor(const Window* owner) {
  LookupTable& t = Table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.pending, [owner](const auto& entry) { return entry.second.owner == owner; });
}

void CancelLookupsInto(const void* buf) {
  LookupTable& t = Table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.pending, [buf](const auto& entry) { return entry.second.buf == buf; });
}

}  // namespace platform
