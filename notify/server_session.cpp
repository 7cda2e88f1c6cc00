#include "notify/server_session.h"

#include "net/net_conn.h"
#include "notify/server_address.h"
#include "notify/transfer_host.h"

void ServerSession::Open(const std::string& setting, int defaultPort, std::uint32_t& handle, const char* startLine) {
  const ServerAddress server = SplitServerAddress(setting, defaultPort);
  port_ = server.port;
  handle = g_ServerConn.Lookup(server.host);
  if (handle == 0) {
    host_.AppendLog(startLine);
    g_ServerConn.Connect(server.host, server.port);
  }
}

bool ServerSession::ConnectToResolved(const char* startLine) {
  host_.ReadControls();
  const std::string address = g_ServerConn.GetAddressText(0);
  if (address == kAddressNotDefined) return false;
  host_.AppendLog(startLine);
  g_ServerConn.Connect(address, port_);
  return true;
}
