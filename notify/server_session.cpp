#include "notify/server_session.h"

#include "net/net_conn.h"
#include "net/reply_pipeline.h"
#include "notify/server_address.h"
#include "notify/transfer_host.h"
#include "notify/transfer_run.h"
#include "platform/sockets.h"
#include "platform/tls.h"

void ServerSession::Open(const std::string& setting, int defaultPort) {
  const ServerAddress server = SplitServerAddress(setting, defaultPort);
  port_ = server.port;
  serverHost_ = server.host;
  addressIndex_ = -1;  // a numeric address: no list of addresses to try
  lookup_ = g_ServerConn.LookupServer(server.host);
  if (lookup_ == 0) {
    host_.AppendLog(startLine_);
    g_ServerConn.Connect(server.host, server.port);
    OnConnect();
  }
}

bool ServerSession::ConnectToResolved() {
  host_.ReadControls();
  const std::string address = g_ServerConn.GetAddressText(0);
  if (address == kAddressNotDefined) return false;
  host_.AppendLog(startLine_);
  addressIndex_ = 0;
  g_ServerConn.Connect(address, port_);
  OnConnect();
  return true;
}

bool ServerSession::ConnectToNextAddress() {
  if (addressIndex_ < 0) return false;
  const std::string failed = g_ServerConn.GetAddressText(addressIndex_);
  const std::string next = g_ServerConn.GetAddressText(addressIndex_ + 1);
  if (next == kAddressNotDefined) return false;
  ++addressIndex_;
  host_.AppendLog("Can't connect to " + failed + ", trying " + next + ".\r\n");
  g_ServerConn.Connect(next, port_);
  OnConnect();
  return true;
}

void ServerSession::CancelLookup() {
  if (lookup_ == 0) return;
  platform::WSACancelAsyncRequest(lookup_);
  lookup_ = 0;
}

void ServerSession::StartControlTls(const std::string& pinnedSha256) {
  platform::TlsOptions options;
  options.serverName = ServerHost();
  options.pinnedSha256 = pinnedSha256;
  if (platform::StartTls(g_ServerConn.m_sockCtrl, options) != 0) {
    const std::string why = platform::TlsError(g_ServerConn.m_sockCtrl);
    Abort("TLS could not be started" + (why.empty() ? std::string() : ": " + why) + "!!\r\n");
  }
}

bool ServerSession::ControlTlsSecured(int error) {
  if (error == 0) return true;
  Abort("TLS handshake failed: " + platform::TlsError(g_ServerConn.m_sockCtrl) + "!!\r\n");
  return false;
}

void ServerSession::OnConnectionLost(ConnectionLoss why) {
  if (Quitting()) return EndSession();
  // A connection that never came up: the server's next address, if it has one.
  if (why == ConnectionLoss::ConnectFailed && ConnectToNextAddress()) return;
  Abort(ConnectionLossLine(why));
}

void ServerSession::Abort(const std::string& line) {
  host_.AppendLog(line);
  g_nResultFlags |= failureFlag_;
  EndSession();
}

void ServerSession::SendQuitCommand() {
  g_ServerConn.SendCommand("quit", "");
  host_.SetTimeoutTimer(kQuitWaitMs);
}

int ServerSession::ReplyClass(const std::string& reply) { return CNetConn::GetReplyCode(reply); }

void ServerSession::LogReply(const std::string& reply) {
  if (reply.size() <= kLogReplyLimit) return host_.AppendLog(reply);
  host_.AppendLog(reply.substr(0, kLogReplyLimit) + "\r\n[... " + std::to_string(reply.size() - kLogReplyLimit) +
                  " more bytes of this reply not shown]\r\n");
}

const char* ConnectionLossLine(ConnectionLoss why) {
  switch (why) {
    case ConnectionLoss::ConnectFailed: return "Can't connect to the server!!\r\n";
    case ConnectionLoss::Closed: return "Connection closed by the server!!\r\n";
    case ConnectionLoss::Reset: return "Connection reset!!\r\n";
    case ConnectionLoss::ReplyTooLong: return "Server reply too long!! Connection closed.\r\n";
  }
  return "Connection lost!!\r\n";
}
