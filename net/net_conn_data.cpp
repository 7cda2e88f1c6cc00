// FTP's data connection: in active mode the data port, the "port" (or "EPRT")
// line and the wait for the server's connection; in passive mode the
// connection to the server; then "stor", TLS when the session has it, and the
// upload of one text.
#include <string>

#include "net/net_conn.h"
#include "platform/tls.h"

using platform::INVALID_SOCKET;
using platform::SOCKADDR_IN;
using platform::SOCKET;

namespace {

std::string Byte(std::uint32_t networkOrder, int i) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&networkOrder);
  return std::to_string(bytes[i]);
}

}  // namespace

// The data port of an IPv6 control connection, named by "EPRT" (RFC 2428).
void CNetConn::SendExtendedPort() {
  m_sockListen = platform::socket(6);
  platform::SOCKADDR_INET any;
  any.family = 6;
  platform::setsockopt(m_sockListen, platform::SocketOption::ReuseAddress, 1);
  platform::bind(m_sockListen, any);
  platform::SOCKADDR_INET bound;
  platform::getsockname(m_sockListen, bound);
  platform::listen(m_sockListen, 1);

  platform::SOCKADDR_INET local;
  platform::getsockname(m_sockCtrl, local);
  const std::string line = "EPRT |2|" + platform::AddressText(local) + "|" +
                           std::to_string(platform::NetworkToHost16(bound.port)) + "|\r\n";
  platform::send(m_sockCtrl, line.data(), static_cast<int>(line.size()));
}

void CNetConn::SendPort() {
  if (m_sockListen != INVALID_SOCKET) platform::closesocket(m_sockListen);
  if (IsControlIpv6()) return SendExtendedPort();
  m_sockListen = platform::socket();  // blocking, without notifications
  m_addr = SOCKADDR_IN{};   // any local address, a port of the system's choice
  platform::setsockopt(m_sockListen, platform::SocketOption::ReuseAddress, 1);
  platform::bind(m_sockListen, m_addr);
  platform::getsockname(m_sockListen, m_addr);
  platform::listen(m_sockListen, 1);

  SOCKADDR_IN local{};
  platform::getsockname(m_sockCtrl, local);
  const std::uint16_t port = platform::NetworkToHost16(m_addr.sin_port);
  const std::string line = "port " + Byte(local.sin_addr, 0) + "," + Byte(local.sin_addr, 1) + "," +
                           Byte(local.sin_addr, 2) + "," + Byte(local.sin_addr, 3) + "," +
                           std::to_string(port / 256) + "," + std::to_string(port % 256) + "\r\n";
  platform::send(m_sockCtrl, line.data(), static_cast<int>(line.size()));
}

void CNetConn::SendStor(std::string_view remoteName) {
  const std::string line = "stor " + std::string(remoteName) + "\r\n";
  platform::send(m_sockCtrl, line.data(), static_cast<int>(line.size()));

  // Passive mode: the data connection is up already.
  if (m_sockListen == INVALID_SOCKET) return;

  // Only the server may deliver the file's data connection; without a known
  // peer nobody may.
  platform::SOCKADDR_INET server;
  const bool known = platform::getpeername(m_sockCtrl, server) == 0;
  m_sockData = INVALID_SOCKET;
  for (;;) {
    platform::SOCKADDR_INET peer;
    const SOCKET accepted = platform::accept(m_sockListen, &peer);
    if (accepted == INVALID_SOCKET) return;  // cancelled, or the data port is gone
    if (known && peer.SameHost(server)) {
      m_sockData = accepted;
      return;
    }
    platform::closesocket(accepted);
  }
}

void CNetConn::SendData(std::string_view text, int mode) {
  if (mode == 0) {
    platform::send(m_sockCtrl, text.data(), static_cast<int>(text.size()));
    return;
  }
  platform::send(m_sockData, text.data(), static_cast<int>(text.size()));
  // The wait may have been cancelled, and the connection closed, meanwhile.
  if (m_sockData == INVALID_SOCKET) return;
  if (!platform::IsTlsActive(m_sockData)) {
    platform::shutdown(m_sockData, platform::SD_BOTH);
  } else {
    // Our close_notify, then the server's end: closing with its records still
    // unread would reset the connection, and with it the file's last bytes.
    platform::shutdown(m_sockData, platform::SD_SEND);
    char buf[512];
    while (m_sockData != INVALID_SOCKET && platform::recv(m_sockData, buf, sizeof buf) > 0) {
    }
    if (m_sockData == INVALID_SOCKET) return;
  }
  platform::closesocket(m_sockData);
  m_sockData = INVALID_SOCKET;
}

int CNetConn::ConnectData(std::uint16_t port) {
  CloseData();
  platform::SOCKADDR_INET server;
  if (platform::getpeername(m_sockCtrl, server) != 0) return platform::WSAGetLastError();
  server.port = platform::HostToNetwork16(port);
  m_sockData = platform::socket(server.family);
  if (m_sockData == INVALID_SOCKET) return platform::WSAGetLastError();
  if (platform::connect(m_sockData, server) == 0) return 0;
  const int error = platform::WSAGetLastError();
  CloseData();  // also when a cancel has closed it meanwhile
  return error;
}

int CNetConn::SecureData(const std::string& serverName, const std::string& pinnedSha256) {
  platform::TlsOptions options;
  options.serverName = serverName;
  options.pinnedSha256 = pinnedSha256;
  options.resumeSessionOf = m_sockCtrl;
  return platform::StartTls(m_sockData, options) == 0 ? 0 : platform::WSAGetLastError();
}

void CNetConn::CloseData() {
  if (m_sockData == INVALID_SOCKET) return;
  platform::closesocket(m_sockData);
  m_sockData = INVALID_SOCKET;
}
