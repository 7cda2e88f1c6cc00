// The lookup half of the connection class.
#include "net/net_conn.h"

#include <cstring>

#include "net/net_messages.h"
#include "platform/host_entry.h"
#include "platform/sockets.h"

CNetConn::~CNetConn() { platform::CancelLookupsInto(m_hostBuf); }

std::uint32_t CNetConn::Lookup(const std::string& name) {
  if (platform::inet_addr(name.c_str()) != INADDR_NONE) return 0;
  std::memset(m_hostBuf, 0, sizeof m_hostBuf);
  return platform::WSAAsyncGetHostByName(m_hWndOwner, WM_HOST_RESOLVED, name.c_str(),
                                         reinterpret_cast<char*>(m_hostBuf), sizeof m_hostBuf);
}

std::uint32_t CNetConn::LookupServer(const std::string& name) {
  platform::SOCKADDR_INET numeric;
  if (platform::inet_addr(name.c_str()) != INADDR_NONE || platform::ParseAddress(name, numeric)) return 0;
  std::memset(m_hostBuf, 0, sizeof m_hostBuf);
  return platform::WSAAsyncGetAddrInfo(m_hWndOwner, WM_HOST_RESOLVED, name.c_str(),
                                       reinterpret_cast<char*>(m_hostBuf), sizeof m_hostBuf);
}

std::string CNetConn::GetAddressText(int n) const {
  if (m_hostBuf[0] == 0) return kAddressNotDefined;
  platform::SOCKADDR_INET address;
  if (!platform::HostEntryAddress(m_hostBuf, n, address)) return kAddressNotDefined;
  return platform::AddressText(address);
}
