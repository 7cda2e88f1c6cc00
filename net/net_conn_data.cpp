// FTP's active-mode data connection: the data port, the "port" and "stor" lines,
// the wait for the server's connection and the upload of one text.
#include <string>

#include "net/net_conn.h"

using platform::INVALID_SOCKET;
using platform::SOCKADDR_IN;
using platform::SOCKET;

namespace {

std::string Byte(std::uint32_t networkOrder, int i) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&networkOrder);
  return std::to_string(bytes[i]);
}

}  // namespace

void CNetConn::SendPort() {
  if (m_sockListen != INVALID_SOCKET) platform::closesocket(m_sockListen);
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

  // Only the server may deliver the file's data connection; without a known
  // peer nobody may.
  SOCKADDR_IN server{};
  const bool known = platform::getpeername(m_sockCtrl, server) == 0;
  m_sockData = INVALID_SOCKET;
  for (;;) {
    SOCKADDR_IN peer{};
    const SOCKET accepted = platform::accept(m_sockListen, &peer);
    if (accepted == INVALID_SOCKET) return;  // cancelled, or the data port is gone
    if (known && peer.sin_addr == server.sin_addr) {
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
  platform::shutdown(m_sockData, platform::SD_BOTH);
  platform::closesocket(m_sockData);
  m_sockData = INVALID_SOCKET;
}

void CNetConn::CloseData() {
  if (m_sockData == INVALID_SOCKET) return;
  platform::closesocket(m_sockData);
  m_sockData = INVALID_SOCKET;
}
