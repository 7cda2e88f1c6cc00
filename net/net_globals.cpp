// The connection objects and lookup handles that live for the whole run.
#include "net/net_conn.h"
#include "net/wsa_data.h"

CNetConn g_HostConn;
CNetConn g_ServerConn;

std::uint32_t g_hLookupLocal = 0;

WSADATA g_WsaData;
