// The connection class: its lookup half (host-name lookups reported to the owner
// window as WM_HOST_RESOLVED) and its socket half (the control connection, whose
// events reach the owner window as WM_SOCKET_EVENT, and FTP's active-mode data
// connection).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sockets.h"

namespace platform {
class Window;
}

// The address text of a lookup that found no address (or none at that position).
inline constexpr const char* kAddressNotDefined = "IP adress is not defined.";

class CNetConn {
 public:
  CNetConn() = default;
  // Drops the lookups still pending into this instance's buffer.
  ~CNetConn();

  // 0 when name is already a dotted IPv4 address (nothing is started) or the
  // lookup could not be started; otherwise the handle of the lookup, which comes
  // back as the wParam of WM_HOST_RESOLVED to m_hWndOwner.
  std::uint32_t Lookup(const std::string& name);
  // The same for a server: 0 when name is a numeric IPv4 or IPv6 address;
  // otherwise the lookup of its addresses of both families.
  std::uint32_t LookupServer(const std::string& name);
  // The n-th address (from 0) of the last lookup, dotted (IPv6: its numeric
  // text), or kAddressNotDefined.
  std::string GetAddressText(int n) const;

  // Socket half. Opens the control connection to a dotted IPv4 or a numeric
  // IPv6 address; always 1: whether it came up is learnt only from what the
  // server sends.
  int Connect(const std::string& address, int port);
  // command CR LF, or command, a blank, argument, CR LF.
  void SendCommand(std::string_view command, std::string_view argument);
  // With 0 (the only value used): "type a".
  void SendType(int n);
  // Opens a new data port and names it in a "port" line: the control
  // connection's local address and the port the system chose. Over IPv6 the
  // line is "EPRT |2|address|port|".
  void SendPort();
  // Sends "stor" with the name and, with a data port open, waits (dispatching
  // messages) until the server has connected to it. A connection from any
  // other address than the control connection's peer is closed at once and the
  // wait goes on. A cancelled wait leaves m_sockData invalid.
  void SendStor(std::string_view remoteName);
  // Passive mode: connects m_sockData to the control connection's peer at
  // port, waiting (dispatching messages) until it is up; 0, or the error.
  int ConnectData(std::uint16_t port);
  // TLS on the data connection, resuming the control connection's session;
  // waits (dispatching messages) for the handshake: 0, or the error.
  int SecureData(const std::string& serverName, const std::string& pinnedSha256);
  // Whether the control connection runs over IPv6.
  bool IsControlIpv6() const;
  // Mode 1: the text on the data connection, which is then shut down and
  // closed (the end of the file); with TLS, after our close_notify the server's
  // end is read first, so that the server has taken every byte. Mode 0: the text on the control connection,
  // which stays open.
  void SendData(std::string_view text, int mode);
  // Closes the data connection without sending anything.
  void CloseData();
  // Mode 0: the control connection; mode 1: it, the data port and a data
  // connection still open.
  void Close(int mode);
  // What is waiting on the socket, at most 4096 bytes, without its zero bytes; empty
  // when nothing could be read. closed (when given) tells whether the
  // connection is gone: the end of the stream (m_nLastError 0) or an error
  // (m_nLastError the error); nothing waiting is not an end.
  std::string Receive(platform::SOCKET sock, bool* closed = nullptr);
  // The reply's first character as a decimal digit; 0 when it is none.
  static int GetReplyCode(std::string_view reply);

  platform::SOCKET m_sockCtrl = platform::INVALID_SOCKET;
  platform::SOCKET m_sockListen = platform::INVALID_SOCKET;
  platform::SOCKET m_sockData = platform::INVALID_SOCKET;
  platform::SOCKADDR_IN m_addr;  // the server for Connect, then the data port

  int m_nLastError = 0;  // why the last Receive found the connection gone, or the connect failed

  platform::Window* m_hWndOwner = nullptr;
  unsigned char m_hostBuf[1024] = {};

 private:
  void SendExtendedPort();
};

extern CNetConn g_HostConn;    // lookups of the machine's own name
extern CNetConn g_ServerConn;  // the servers' names, then the sessions
