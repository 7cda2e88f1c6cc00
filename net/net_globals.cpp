// The connection objects and lookup handles that live for the whole run.
#include "net/net_conn.h"
#include "net/wsa_data.h"

CNetConn g_HostConn;
CNetConn g_ServerConn;

WSADATA g_WsaData;

int StartSocketsService() { return platform::WSAStartup(0x0202, &g_WsaData); }
