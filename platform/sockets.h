// The sockets service as the program expects it: start-up with a description of
// the implementation, the host name, dotted-address conversion, and asynchronous
// host-name lookups reported to a window as a message.
#pragma once

#include <cstdint>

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
constexpr int WSAENOBUFS = 10055;
constexpr int WSAHOST_NOT_FOUND = 11001;

namespace platform {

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

// Drops a pending lookup: it writes nothing and posts nothing. 0 when it was
// pending, -1 otherwise.
int WSACancelAsyncRequest(std::uint32_t handle);

// Drop every pending lookup that would post to owner, or write into buf. A window
// or buffer that goes away while its lookups are pending must call these first.
void CancelLookupsFor(const Window* owner);
void CancelLookupsInto(const void* buf);

}  // namespace platform
