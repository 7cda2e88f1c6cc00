// The connection class: its lookup half (host-name lookups reported to the owner
// window as WM_HOST_RESOLVED) and, later, its socket half.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

class CNetConn {
 public:
  CNetConn() = default;
  // Drops the lookups still pending into this instance's buffer.
  ~CNetConn();

  // 0 when name is already a dotted IPv4 address (nothing is started) or the
  // lookup could not be started; otherwise the handle of the lookup, which comes
  // back as the wParam of WM_HOST_RESOLVED to m_hWndOwner.
  std::uint32_t Lookup(const std::string& name);
  // The n-th address (from 0) of the last lookup, dotted, or "IP adress is not defined.".
  std::string GetAddressText(int n) const;

  platform::Window* m_hWndOwner = nullptr;
  unsigned char m_hostBuf[1024] = {};
};

extern CNetConn g_HostConn;    // lookups of the machine's own name
extern CNetConn g_ServerConn;  // the servers' names, then the sessions

extern std::uint32_t g_hLookupLocal;
extern std::uint32_t g_hLookupFtp;
extern std::uint32_t g_hLookupSmtp;
extern int g_bCopyIpPending;
