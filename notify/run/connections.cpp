#include "notify/run/connections.h"

#include "net/net_conn.h"
#include "net/net_messages.h"
#include "net/wsa_data.h"
#include "platform/sockets.h"

std::uint32_t g_hLookupLocal = 0;

void StartSockets() {
  // The result is not examined: without the service the window still opens,
  // and lookups and connections fail in their own ways.
  StartSocketsService();
}

void StopSockets() { platform::WSACleanup(); }

std::string SocketsDescription() { return g_WsaData.szDescription; }

void SetConnectionOwner(platform::Window* owner) { g_HostConn.m_hWndOwner = owner; }

void LookupOwnName(const std::string& name) { g_hLookupLocal = g_HostConn.Lookup(name); }

std::vector<std::string> OwnAddresses() {
  std::vector<std::string> addresses;
  for (int n = 0;; ++n) {
    std::string address = g_HostConn.GetAddressText(n);
    if (address == kAddressNotDefined) break;
    addresses.push_back(std::move(address));
  }
  return addresses;
}

// A completion of a lookup that a newer one has replaced does not match.
bool IsOwnNameResolved(UINT message, WPARAM wParam) {
  return message == WM_HOST_RESOLVED && wParam != 0 && static_cast<std::uint32_t>(wParam) == g_hLookupLocal;
}
