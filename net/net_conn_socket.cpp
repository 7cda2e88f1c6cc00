// The socket half of the connection class: the control connection, its command
// lines, reading and the reply code.
#include <algorithm>
#include <cstring>

#include "net/net_messages.h"
#include "net/net_conn.h"

using platform::INVALID_SOCKET;
using platform::SOCKADDR_IN;
using platform::SOCKET;

namespace {

void CloseSocket(SOCKET& s) {
  if (s == INVALID_SOCKET) return;
  platform::closesocket(s);
  s = INVALID_SOCKET;
}

}  // namespace

int CNetConn::Connect(const std::string& address, int port) {
  CloseSocket(m_sockCtrl);  // one server connection at a time
  const std::uint16_t networkPort = platform::HostToNetwork16(static_cast<std::uint16_t>(port));
  platform::SOCKADDR_INET v6;
  // Anything that is no IPv6 address goes the IPv4 way, as it always did.
  const bool ipv6 = platform::inet_addr(address.c_str()) == INADDR_NONE && platform::ParseAddress(address, v6) &&
                    v6.family == 6;
  m_sockCtrl = platform::socket(ipv6 ? 6 : 4);
  platform::WSAAsyncSelect(m_sockCtrl, m_hWndOwner, WM_SOCKET_EVENT,
                           platform::kFdRead | platform::kFdWrite | platform::kFdConnect);
  // Its completion arrives as FD_CONNECT, which is not acted on.
  if (ipv6) {
    v6.port = networkPort;
    platform::connect(m_sockCtrl, v6);
  } else {
    m_addr.sin_port = networkPort;
    m_addr.sin_addr = platform::inet_addr(address.c_str());
    platform::connect(m_sockCtrl, m_addr);
  }
  platform::setsockopt(m_sockCtrl, platform::SocketOption::OobInline, 1);
  // A command that follows a write without waiting for its reply (a pipelined
  // envelope, "quit" after the mail) would otherwise wait for the server's
  // delayed acknowledgement.
  platform::setsockopt(m_sockCtrl, platform::SocketOption::NoDelay, 1);
  return 1;
}

bool CNetConn::IsControlIpv6() const {
  platform::SOCKADDR_INET local;
  return platform::getsockname(m_sockCtrl, local) == 0 && local.family == 6;
}

void CNetConn::SendCommand(std::string_view command, std::string_view argument) {
  std::string line(command);
  if (!argument.empty()) {
    line += ' ';
    line += argument;
  }
  line += "\r\n";
  platform::send(m_sockCtrl, line.data(), static_cast<int>(line.size()));
}

void CNetConn::SendType(int n) {
  if (n != 0) return;
  static const char kLine[] = "type a\r\n";
  platform::send(m_sockCtrl, kLine, static_cast<int>(sizeof kLine - 1));
}

void CNetConn::Close(int mode) {
  CloseSocket(m_sockCtrl);
  if (mode != 1) return;
  CloseSocket(m_sockListen);
  // A data connection left open by a cancelled or failed step would keep the
  // server waiting for the end of its file.
  CloseSocket(m_sockData);
}

std::string CNetConn::Receive(SOCKET sock, bool* closed) {
  char buf[4096] = {};
  const int n = platform::recv(sock, buf, sizeof buf);
  if (closed != nullptr) {
    const int error = n < 0 ? platform::WSAGetLastError() : 0;
    *closed = n == 0 || (n < 0 && error != WSAEWOULDBLOCK);
    m_nLastError = error;
  }
  if (n <= 0) return {};
  // Zero bytes are dropped, not taken as the end: cutting the read there
  // would lose the line end after them, and the reply would never complete.
  std::string text(buf, static_cast<std::size_t>(n));
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

int CNetConn::GetReplyCode(std::string_view reply) {
  if (reply.empty() || reply[0] < '0' || reply[0] > '9') return 0;
  return reply[0] - '0';
}
