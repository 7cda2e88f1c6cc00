// The sockets service as the program expects it: start-up with a description of
// the implementation, the host name, dotted-address conversion, asynchronous
// host-name lookups reported to a window as a message, and IPv4 and IPv6 stream sockets
// whose readiness is reported to a window as a message, with the two blocking
// waits (accept, and send on a blocking socket) as waits that keep dispatching
// the GUI thread's messages and that can be cancelled.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {
class Window;
}

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
  unsigned short wVersion = 0;
  unsigned short wHighVersion = 0;
  char szDescription[WSADESCRIPTION_LEN + 1] = {};
  char szSystemStatus[WSASYS_STATUS_LEN + 1] = {};
};

#ifndef INADDR_NONE  // <netinet/in.h> defines it as a macro of the same value
constexpr std::uint32_t INADDR_NONE = 0xFFFFFFFFu;
#endif
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAHOST_NOT_FOUND = 11001;

namespace platform {

// A socket handle. Handles are never reused while the process runs, so a
// notification that is still queued for a closed socket cannot reach a newer one.
using SOCKET = std::uintptr_t;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

// An IPv4 socket address: port and address in network byte order.
struct SOCKADDR_IN {
  std::uint16_t sin_port = 0;
  std::uint32_t sin_addr = 0;
};

// An IPv4 or an IPv6 socket address (the servers' sockets take either): port
// and address in network byte order; an IPv4 address fills the first 4 bytes.
struct SOCKADDR_INET {
  int family = 4;  // 4 or 6
  std::uint16_t port = 0;
  std::array<unsigned char, 16> addr{};

  bool SameHost(const SOCKADDR_INET& other) const { return family == other.family && addr == other.addr; }
};

// A numeric IPv4 (dotted) or IPv6 address text into address (port 0); false
// when the text is neither.
bool ParseAddress(const std::string& text, SOCKADDR_INET& address);
// The address's numeric text: dotted for IPv4, RFC 5952's form for IPv6.
std::string AddressText(const SOCKADDR_INET& address);

// shutdown's directions.
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// The socket options the program sets (at level SOL_SOCKET).
enum class SocketOption {
  ReuseAddress,  // SO_REUSEADDR
  OobInline,     // SO_OOBINLINE: urgent data in line with the normal data
  NoDelay,       // TCP_NODELAY: each write goes out at once, not held for a reply's acknowledgement
};

// Fills data (the description names the C library and its version); 0 on success.
int WSAStartup(unsigned short versionRequested, WSADATA* data);
int WSACleanup();

// The machine's host name into buf (len bytes, always terminated); 0 on success,
// -1 (buf holding an empty name) on failure.
int gethostname(char* buf, int len);

// The address of a dotted IPv4 text in network byte order, or INADDR_NONE.
std::uint32_t inet_addr(const char* text);
// The dotted text of an address in network byte order, in a buffer that the next
// call on the same thread overwrites.
const char* inet_ntoa(std::uint32_t address);

// Starts resolving name on a worker thread; when done, buf (buflen bytes, at most
// 1024) holds the host entry (left as it is when the name cannot be resolved) and
// message is posted to owner with wParam = the handle. Returns the non-zero
// handle, or 0 when the lookup could not be started. The machine's own host name
// and the empty name resolve to the IPv4 addresses of the active non-loopback
// adapters (127.0.0.1 only when there is none).
//
// The entry has the layout of platform/host_entry.h and is written on the GUI
// thread just before the message is posted, so the buffer is only ever touched
// there. lParam carries the needed buffer length in its low word and, when the
// name could not be resolved, WSAHOST_NOT_FOUND in its high word (WSAENOBUFS when
// buflen is too small for even one address).
std::uint32_t WSAAsyncGetHostByName(Window* owner, unsigned int message, const char* name, char* buf,
                                    int buflen);

// The same for a server's name: its IPv6 and IPv4 addresses in the resolver's
// order, written as the entry of both families (platform/host_entry.h). The
// machine's own name gives its adapters' IPv4 addresses, as above.
std::uint32_t WSAAsyncGetAddrInfo(Window* owner, unsigned int message, const char* name, char* buf, int buflen);

// Drops a pending lookup: it writes nothing and posts nothing. 0 when it was
// pending, -1 otherwise.
int WSACancelAsyncRequest(std::uint32_t handle);

// Drop every pending lookup that would post to owner, or write into buf. A window
// or buffer that goes away while its lookups are pending must call these first.
void CancelLookupsFor(const Window* owner);
void CancelLookupsInto(const void* buf);

// --- Stream sockets (GUI thread only) ---
//
// A new socket is blocking: connect, accept, send and recv wait until they can
// complete, dispatching the thread's messages meanwhile (timers, posted messages,
// user input), as the blocking calls of the original service do. Only one such
// wait runs at a time; a second blocking call while one waits fails at once with
// WSAEINPROGRESS. WSACancelBlockingCall ends the wait, and the waiting call then
// fails with WSAEINTR; so does closing the socket it waits on.
//
// WSAAsyncSelect makes a socket asynchronous: its calls never wait (those that
// would fail with WSAEWOULDBLOCK), and its readiness is posted to the owner as
// message with wParam = the socket and lParam = MAKELPARAM(event, error):
//   FD_CONNECT  once when a connect completes (error: 0 or why it failed);
//   FD_WRITE    once after the connect has succeeded;
//   FD_READ     when data is waiting, and again after each recv that leaves
//               data waiting; not again once recv has seen the end of the stream
//               or an error, so a closed connection does not post forever.
// A send on an asynchronous socket takes the whole buffer: what the system does
// not accept at once is kept and written, in order, as the socket becomes
// writable, so a caller that sends one block never loses its tail.

// Bit masks of WSAAsyncSelect's events (the low word of the message's lParam).
constexpr long kFdRead = 0x01;
constexpr long kFdWrite = 0x02;
constexpr long kFdConnect = 0x10;

// A TCP stream socket over IPv4, blocking; INVALID_SOCKET on failure.
SOCKET socket();
// The same over IPv4 (family 4) or IPv6 (family 6).
SOCKET socket(int family);
int closesocket(SOCKET s);

// Asynchronous notifications (see above); events 0 stops them, and the socket
// then stays non-blocking. 0 on success, SOCKET_ERROR otherwise.
int WSAAsyncSelect(SOCKET s, Window* owner, UINT message, long events);
// Stops every notification to owner (a window that goes away while its sockets
// stay open).
void CancelSocketsFor(const Window* owner);

int connect(SOCKET s, const SOCKADDR_IN& to);
int bind(SOCKET s, const SOCKADDR_IN& local);
int listen(SOCKET s, int backlog);
// The connection's local end, and its remote end.
int getsockname(SOCKET s, SOCKADDR_IN& local);
int getpeername(SOCKET s, SOCKADDR_IN& peer);
int setsockopt(SOCKET s, SocketOption option, int value);
// The same calls with an address of either family. On an IPv6 socket the
// IPv4 forms above do not take the address: connect and bind fail, and
// getsockname, getpeername and accept give 0.0.0.0 with port 0.
int connect(SOCKET s, const SOCKADDR_INET& to);
int bind(SOCKET s, const SOCKADDR_INET& local);
int getsockname(SOCKET s, SOCKADDR_INET& local);
int getpeername(SOCKET s, SOCKADDR_INET& peer);

// The next connection to a listening socket, blocking like the other calls;
// peer (when given) receives its remote end. The new socket is blocking.
SOCKET accept(SOCKET s, SOCKADDR_IN* peer = nullptr);
SOCKET accept(SOCKET s, SOCKADDR_INET* peer);

// The number of bytes sent (all of them, unless the wait was cancelled or the
// connection failed), or SOCKET_ERROR. A peer that has gone away gives an error,
// never a signal.
int send(SOCKET s, const char* data, int len);
// True while an asynchronous socket still keeps the tail of a send; FD_WRITE is
// posted when the tail has gone out.
bool HasUnsentData(SOCKET s);
// The number of bytes received (0 at the end of the stream), or SOCKET_ERROR.
int recv(SOCKET s, char* buf, int len);
int shutdown(SOCKET s, int how);

// The error of the thread's last failed socket call.
int WSAGetLastError();

// Whether a blocking call of this thread is waiting, and its cancellation.
bool WSAIsBlocking();
int WSACancelBlockingCall();

// Byte order of the 16-bit port numbers.
constexpr std::uint16_t HostToNetwork16(std::uint16_t v) {
  return std::endian::native == std::endian::big ? v : static_cast<std::uint16_t>((v << 8) | (v >> 8));
}
constexpr std::uint16_t NetworkToHost16(std::uint16_t v) { return HostToNetwork16(v); }

}  // namespace platform
