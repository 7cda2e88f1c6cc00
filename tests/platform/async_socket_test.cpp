// The socket service: readiness of an asynchronous socket posted as messages
// (FD_READ again only while data waits), sends that never lose a tail, and the
// blocking waits that dispatch messages and end when cancelled.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/sockets.h"
#include "support/message_recorder.h"
#include "support/modal.h"

namespace {

using tests::MessageRecorder;

constexpr UINT kMessage = 0x521;

// The other end, on plain POSIX sockets.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    Reset();
    fd_ = o.fd_;
    o.fd_ = -1;
    return *this;
  }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A listening socket on 127.0.0.1 and an ephemeral port.
struct Listener {
  Listener() : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a = Loopback(0);
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd.get(), 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  Fd Accept() {
    pollfd p{fd.get(), POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return Fd();
    return Fd(::accept(fd.get(), nullptr, nullptr));
  }
  platform::SOCKADDR_IN Address() const {
    return platform::SOCKADDR_IN{platform::HostToNetwork16(port), htonl(INADDR_LOOPBACK)};
  }
  Fd fd;
  std::uint16_t port = 0;
};

int CountEvents(const MessageRecorder& owner, platform::SOCKET s, UINT event) {
  int n = 0;
  for (const tests::Message& m : owner.messages) {
    n += m.message == kMessage && m.wParam == s && LOWORD(static_cast<WPARAM>(m.lParam)) == event ? 1 : 0;
  }
  return n;
}

void Settle() { tests::WaitFor([] { return false; }, 100); }

// An asynchronous socket connected to a listener, and the accepted other end.
struct AsyncPair {
  AsyncPair() {
    s = platform::socket();
    EXPECT_EQ(platform::WSAAsyncSelect(s, &owner, kMessage, platform::kFdRead | platform::kFdWrite | platform::kFdConnect), 0);
    platform::connect(s, listener.Address());
    peer = listener.Accept();
    EXPECT_TRUE(tests::WaitFor([&] { return CountEvents(owner, s, platform::kFdConnect) == 1; }));
  }
  ~AsyncPair() { platform::closesocket(s); }
  MessageRecorder owner;
  Listener listener;
  platform::SOCKET s;
  Fd peer;
};

TEST(AsyncSocket, ReportsTheConnectAndThenWritability) {
  AsyncPair p;
  Settle();
  EXPECT_EQ(p.owner.messages[0].lParam, MAKELPARAM(platform::kFdConnect, 0));
  EXPECT_EQ(CountEvents(p.owner, p.s, platform::kFdWrite), 1);
  EXPECT_EQ(CountEvents(p.owner, p.s, platform::kFdRead), 0);
}

TEST(AsyncSocket, ReportsARefusedConnectWithItsError) {
  MessageRecorder owner;
  platform::SOCKADDR_IN closed;
  {
    Listener gone;  // a port that nobody listens on any more
    closed = gone.Address();
  }
  const platform::SOCKET s = platform::socket();
  platform::WSAAsyncSelect(s, &owner, kMessage, platform::kFdRead | platform::kFdConnect);
  platform::connect(s, closed);
  ASSERT_TRUE(tests::WaitFor([&] { return CountEvents(owner, s, platform::kFdConnect) == 1; }));
  for (const tests::Message& m : owner.messages) {
    if (LOWORD(static_cast<WPARAM>(m.lParam)) != platform::kFdConnect) continue;
    EXPECT_EQ(HIWORD(static_cast<WPARAM>(m.lParam)), static_cast<UINT>(WSAECONNREFUSED));
  }
  // A read sees the failure, and the notifications end there.
  char buf[8];
  EXPECT_LE(platform::recv(s, buf, sizeof buf), 0);
  Settle();
  const std::size_t seen = owner.messages.size();
  Settle();
  EXPECT_EQ(owner.messages.size(), seen);
  platform::closesocket(s);
}

TEST(AsyncSocket, PostsReadAgainOnlyWhileDataIsWaiting) {
  AsyncPair p;
  ASSERT_EQ(::send(p.peer.get(), "0123456789", 10, 0), 10);
  ASSERT_TRUE(tests::WaitFor([&] { return CountEvents(p.owner, p.s, platform::kFdRead) == 1; }));
  Settle();
  EXPECT_EQ(CountEvents(p.owner, p.s, platform::kFdRead), 1) << "one notification until the owner reads";

  char buf[16];
  ASSERT_EQ(platform::recv(p.s, buf, 4), 4);
  ASSERT_TRUE(tests::WaitFor([&] { return CountEvents(p.owner, p.s, platform::kFdRead) == 2; }));
  ASSERT_EQ(platform::recv(p.s, buf, sizeof buf), 6);
  EXPECT_EQ(std::string(buf, 6), "456789");
  Settle();
  EXPECT_EQ(CountEvents(p.owner, p.s, platform::kFdRead), 2) << "nothing waits after the whole read";

  // The end of the stream: one more notification, whose read sees it, and no more.
  p.peer.Reset();
  ASSERT_TRUE(tests::WaitFor([&] { return CountEvents(p.owner, p.s, platform::kFdRead) == 3; }));
  EXPECT_EQ(platform::recv(p.s, buf, sizeof buf), 0);
  Settle();
  EXPECT_EQ(CountEvents(p.owner, p.s, platform::kFdRead), 3);
}

// An owner that reads on every FD_READ, as the sessions do, so that its messages
// are handed over from the socket's readiness at once.
class ReadingOwner : public platform::Window {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kMessage) return 0;
    const auto s = static_cast<platform::SOCKET>(wParam);
    const UINT event = LOWORD(static_cast<WPARAM>(lParam));
    events.push_back(event);
    if (event != platform::kFdRead) return 0;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    char buf[4096];
    const int n = platform::recv(s, buf, sizeof buf);
    if (n > 0) received.append(buf, static_cast<std::size_t>(n));
    if (n == 0) ++ends;
    if (onRead) onRead(s);
    --depth;
    return 0;
  }
  int Count(UINT event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  std::vector<UINT> events;
  std::string received;
  int ends = 0;
  int depth = 0;
  int maxDepth = 0;
  std::function<void(platform::SOCKET)> onRead;
};

TEST(AsyncSocket, AnOwnerThatReadsAtOnceHearsOfEachArrivalAndOfTheEndOnce) {
  ReadingOwner owner;
  Listener listener;
  const platform::SOCKET s = platform::socket();
  platform::WSAAsyncSelect(s, &owner, kMessage, platform::kFdRead | platform::kFdWrite | platform::kFdConnect);
  platform::connect(s, listener.Address());
  Fd peer = listener.Accept();
  // Data that is there before the connection's readiness is handled: the read
  // does not overtake the connect and the writability posted before it.
  ASSERT_EQ(::send(peer.get(), "first", 5, 0), 5);
  ASSERT_TRUE(tests::WaitFor([&] { return owner.received == "first"; }));
  ASSERT_GE(owner.events.size(), 3u);
  EXPECT_EQ(owner.events[0], static_cast<UINT>(platform::kFdConnect));
  EXPECT_EQ(owner.events[1], static_cast<UINT>(platform::kFdWrite));
  EXPECT_EQ(owner.events[2], static_cast<UINT>(platform::kFdRead));
  for (const char* piece : {"second", "third"}) {
    const int before = owner.Count(platform::kFdRead);
    ASSERT_EQ(::send(peer.get(), piece, std::strlen(piece), 0), static_cast<ssize_t>(std::strlen(piece)));
    ASSERT_TRUE(tests::WaitFor([&] { return owner.Count(platform::kFdRead) == before + 1; }));
  }
  Settle();
  EXPECT_EQ(owner.received, "firstsecondthird");
  EXPECT_EQ(owner.Count(platform::kFdRead), 3) << "nothing waits after each whole read";
  // The end of the stream: one notification, whose read sees it, and no more.
  peer.Reset();
  ASSERT_TRUE(tests::WaitFor([&] { return owner.ends == 1; }));
  Settle();
  EXPECT_EQ(owner.Count(platform::kFdRead), 4);
  EXPECT_EQ(owner.ends, 1);
  EXPECT_EQ(owner.maxDepth, 1);
  platform::closesocket(s);
}

TEST(AsyncSocket, AnOwnerMayCloseOrSelectAfreshWhileItHandlesARead) {
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close ? "closed" : "selected afresh");
    AsyncPair p;
    ReadingOwner owner;
    platform::WSAAsyncSelect(p.s, &owner, kMessage, platform::kFdRead);
    bool closed = false;
    owner.onRead = [&](platform::SOCKET s) {
      if (close && !closed) {
        platform::closesocket(s);
        closed = true;
      } else if (!close && owner.Count(platform::kFdRead) == 1) {
        platform::WSAAsyncSelect(s, &owner, kMessage, platform::kFdRead);
      }
    };
    ASSERT_EQ(::send(p.peer.get(), "ab", 2, 0), 2);
    ASSERT_TRUE(tests::WaitFor([&] { return owner.received == "ab"; }));
    Settle();
    if (close) {
      p.s = platform::socket();  // for the pair's own close
      EXPECT_EQ(owner.Count(platform::kFdRead), 1);
      continue;
    }
    // Selected afresh, the socket goes on reporting.
    ASSERT_EQ(::send(p.peer.get(), "cd", 2, 0), 2);
    ASSERT_TRUE(tests::WaitFor([&] { return owner.received == "abcd"; }));
  }
}

TEST(AsyncSocket, DataThatArrivesWhileTheOwnerWaitsInsideARead) {
  AsyncPair p;
  ReadingOwner owner;
  platform::WSAAsyncSelect(p.s, &owner, kMessage, platform::kFdRead);
  // The first read waits, inside its message, until the second piece is read.
  owner.onRead = [&](platform::SOCKET) {
    if (owner.received != "one") return;
    ASSERT_EQ(::send(p.peer.get(), "two", 3, 0), 3);
    EXPECT_TRUE(tests::WaitFor([&] { return owner.received == "onetwo"; }));
  };
  ASSERT_EQ(::send(p.peer.get(), "one", 3, 0), 3);
  ASSERT_TRUE(tests::WaitFor([&] { return owner.received == "onetwo"; }));
  Settle();
  EXPECT_EQ(owner.Count(platform::kFdRead), 2);
  EXPECT_EQ(owner.maxDepth, 2);
}

// Reads exactly n bytes (or up to the end of the stream) on a thread of its own.
class Reader {
 public:
  Reader(int fd, std::size_t n, int delayMs = 0)
      : thread_([this, fd, n, delayMs] {
          std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
          char buf[65536];
          while (received_.size() < n) {
            const ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - received_.size()), 0);
            if (got <= 0) break;
            received_.append(buf, static_cast<std::size_t>(got));
          }
          done_ = true;
        }) {}
  ~Reader() { thread_.join(); }
  bool done() const { return done_; }
  // Only once done().
  const std::string& received() const { return received_; }

 private:
  std::string received_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

std::string Block(std::size_t size) {
  std::string block;
  for (int i = 0; block.size() < size; ++i) block += std::to_string(i) + ",";
  return block;
}

TEST(AsyncSocket, ASendTakesTheWholeBlockAndDeliversItInOrder) {
  AsyncPair p;
  // Far more than the system buffers take: the tail is kept and goes out as the
  // socket becomes writable, while messages are processed.
  const std::string block = Block(32 * 1024 * 1024);
  const std::string head = block.substr(0, 1000);
  const std::string tail = block.substr(1000);
  ASSERT_EQ(platform::send(p.s, head.data(), static_cast<int>(head.size())), static_cast<int>(head.size()));
  ASSERT_EQ(platform::send(p.s, tail.data(), static_cast<int>(tail.size())), static_cast<int>(tail.size()));
  Reader reader(p.peer.get(), block.size());
  ASSERT_TRUE(tests::WaitFor([&] { return reader.done(); }, 60000));
  EXPECT_TRUE(reader.received() == block);
}

TEST(AsyncSocket, AKeptTailIsReportedUntilItHasGoneOutAndThenWritabilityIsPosted) {
  AsyncPair p;
  const int writableBefore = CountEvents(p.owner, p.s, platform::kFdWrite);
  const std::string block = Block(16 * 1024 * 1024);
  ASSERT_EQ(platform::send(p.s, block.data(), static_cast<int>(block.size())), static_cast<int>(block.size()));
  EXPECT_TRUE(platform::HasUnsentData(p.s));  // nobody reads yet: the tail waits
  Settle();
  EXPECT_EQ(CountEvents(p.owner, p.s, platform::kFdWrite), writableBefore);
  Reader reader(p.peer.get(), block.size());
  ASSERT_TRUE(tests::WaitFor([&] { return !platform::HasUnsentData(p.s); }, 60000));
  ASSERT_TRUE(tests::WaitFor([&] { return CountEvents(p.owner, p.s, platform::kFdWrite) == writableBefore + 1; }));
  ASSERT_TRUE(tests::WaitFor([&] { return reader.done(); }, 60000));
}

// A listening platform socket on 127.0.0.1 and an ephemeral port.
struct PlatformListener {
  PlatformListener() : s(platform::socket()) {
    platform::SOCKADDR_IN a{0, htonl(INADDR_LOOPBACK)};
    EXPECT_EQ(platform::bind(s, a), 0);
    EXPECT_EQ(platform::listen(s, 1), 0);
    platform::getsockname(s, a);
    port = platform::NetworkToHost16(a.sin_port);
  }
  ~PlatformListener() { platform::closesocket(s); }
  platform::SOCKET s;
  std::uint16_t port = 0;
};

TEST(BlockingWait, AcceptDispatchesMessagesUntilItIsCancelled) {
  PlatformListener l;
  MessageRecorder owner;
  owner.PostMessage(0x400, 7, 0);
  bool blockingSeen = false;
  QTimer::singleShot(50, [&] {
    blockingSeen = platform::WSAIsBlocking();
    EXPECT_EQ(platform::WSACancelBlockingCall(), 0);
  });
  EXPECT_EQ(platform::accept(l.s), platform::INVALID_SOCKET);
  EXPECT_EQ(platform::WSAGetLastError(), WSAEINTR);
  EXPECT_TRUE(blockingSeen);
  EXPECT_EQ(owner.CountFor(7), 1);
  EXPECT_FALSE(platform::WSAIsBlocking());
  EXPECT_EQ(platform::WSACancelBlockingCall(), platform::SOCKET_ERROR);  // nothing waits any more
}

TEST(BlockingWait, AcceptGivesTheConnectionAndItsPeer) {
  PlatformListener l;
  Fd client;
  QTimer::singleShot(20, [&] {
    client = Fd(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in from = Loopback(0);
    from.sin_addr.s_addr = htonl(0x7F000002);  // 127.0.0.2
    ::bind(client.get(), reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to = Loopback(l.port);
    ::connect(client.get(), reinterpret_cast<sockaddr*>(&to), sizeof to);
  });
  platform::SOCKADDR_IN peer{};
  const platform::SOCKET a = platform::accept(l.s, &peer);
  ASSERT_NE(a, platform::INVALID_SOCKET);
  EXPECT_EQ(peer.sin_addr, htonl(0x7F000002));
  // The new socket is blocking and reads what the client sends.
  ASSERT_EQ(::send(client.get(), "abc", 3, 0), 3);
  char buf[8];
  EXPECT_EQ(platform::recv(a, buf, sizeof buf), 3);
  platform::closesocket(a);
}

TEST(BlockingWait, ClosingTheWaitedSocketEndsTheWait) {
  const platform::SOCKET s = platform::socket();
  platform::SOCKADDR_IN any{};
  platform::bind(s, any);
  platform::listen(s, 1);
  QTimer::singleShot(20, [&] { platform::closesocket(s); });
  EXPECT_EQ(platform::accept(s), platform::INVALID_SOCKET);
  EXPECT_EQ(platform::WSAGetLastError(), WSAEINTR);
  EXPECT_FALSE(platform::WSAIsBlocking());
}

TEST(BlockingWait, ASecondBlockingCallFailsAtOnce) {
  PlatformListener first;
  PlatformListener second;
  platform::SOCKET nested = 0;
  int nestedError = 0;
  QTimer::singleShot(20, [&] {
    nested = platform::accept(second.s);
    nestedError = platform::WSAGetLastError();
    platform::WSACancelBlockingCall();
  });
  EXPECT_EQ(platform::accept(first.s), platform::INVALID_SOCKET);
  EXPECT_EQ(nested, platform::INVALID_SOCKET);
  EXPECT_EQ(nestedError, WSAEINPROGRESS);
}

// A blocking socket connected to a listener, and the accepted other end.
struct BlockingPair {
  BlockingPair() : s(platform::socket()) {
    EXPECT_EQ(platform::connect(s, listener.Address()), 0);
    peer = listener.Accept();
  }
  ~BlockingPair() { platform::closesocket(s); }
  Listener listener;
  platform::SOCKET s;
  Fd peer;
};

TEST(BlockingWait, ASendToASlowReaderDispatchesMessagesAndDeliversAll) {
  BlockingPair p;
  const std::string block = Block(32 * 1024 * 1024);
  bool waited = false;
  QTimer::singleShot(50, [&] { waited = platform::WSAIsBlocking(); });
  Reader reader(p.peer.get(), block.size(), 300);
  EXPECT_EQ(platform::send(p.s, block.data(), static_cast<int>(block.size())), static_cast<int>(block.size()));
  EXPECT_TRUE(waited);
  ASSERT_TRUE(tests::WaitFor([&] { return reader.done(); }, 60000));
  EXPECT_TRUE(reader.received() == block);
}

TEST(BlockingWait, ACancelledSendFails) {
  BlockingPair p;  // nobody reads
  const std::string block = Block(32 * 1024 * 1024);
  QTimer::singleShot(50, [] { platform::WSACancelBlockingCall(); });
  EXPECT_EQ(platform::send(p.s, block.data(), static_cast<int>(block.size())), platform::SOCKET_ERROR);
  EXPECT_EQ(platform::WSAGetLastError(), WSAEINTR);
}

TEST(BlockingWait, ASendToAPeerThatHasGoneIsAnErrorNotASignal) {
  BlockingPair p;
  p.peer.Reset();
  const std::string block = Block(1024 * 1024);
  int result = 0;
  for (int i = 0; i < 20 && result != platform::SOCKET_ERROR; ++i) {
    result = platform::send(p.s, block.data(), static_cast<int>(block.size()));
  }
  EXPECT_EQ(result, platform::SOCKET_ERROR);
}

}  // namespace
