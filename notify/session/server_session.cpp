/*
 * Runs one session on the shared server connection from start to end. Start opens the connection,
 * directly or once OnHostResolved reports the lookup; replies then go through OnReply to the
 * derived session's Step, with TLS handshakes reported to OnTlsEnded in between. Refusals go
 * through Fail and "quit", broken connections through Abort, and both arrive at End. Failures
 * gather as bits in outcome_, which the owner receives through StepEnded. The flags active_,
 * quitting_ and handshake_ decide how the next event is taken.
 */
#include "notify/session/server_session.h"

#include "net/net_conn.h"
#include "notify/text/server_address.h"
#include "notify/session/transfer_timeout.h"
#include "notify/transfer_host.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/tls.h"
#include "settings/globals.h"

bool ServerSession::Start() {
  // False means that the step does not apply and nothing was touched. After a failed Prepare the
  // result is still true, because the owner has already been told of the end.
  if (!Wanted()) return false;
  Reset();
  if (!Prepare()) {
    // Ended before it began: the run goes on with its next step.
    outcome_ = traits_.failureFlag;
    owner_.StepEnded(*this, outcome_, false);
    return true;
  }
  // Open comes last: a TLS start that fails in OnConnect runs Abort and End inside this call, and
  // End must find the session active and the timer already set.
  active_ = true;
  const Server server = Begin();
  host_.SetTimeoutTimer(TransferTimeoutMs(g_nTimeoutSec));
  host_.ShowStatus(platform::text::Tr(traits_.connectingWord));
  const std::string mode = ModeLine();
  if (!mode.empty()) host_.AppendLog(mode);
  Open(server);
  return true;
}

void ServerSession::Open(const Server& setting) {
  const ServerAddress server = SplitServerAddress(setting.setting, setting.defaultPort);
  port_ = server.port;
  serverHost_ = server.host;
  addressIndex_ = -1;  // a numeric address: no list of addresses to try
  lookup_ = g_ServerConn.LookupServer(server.host);
  // A nonzero handle means that the lookup is pending and OnHostResolved goes on from here.
  if (lookup_ == 0) {
    host_.AppendLog(traits_.startLine);
    g_ServerConn.Connect(server.host, server.port);
    OnConnect();
  }
}

// A completion after the session was cancelled or timed out matches no
// session's lookup: it opens nothing, since the server connection may already
// serve the next step.
bool ServerSession::OnHostResolved(std::uint32_t handle) {
  if (handle == 0 || handle != lookup_) return false;
  lookup_ = 0;
  if (ConnectToResolved()) return true;
  host_.AppendLog(traits_.notFoundLine);
  const int outcome = outcome_ | traits_.notFoundFlag;
  Idle();
  host_.KillTimeoutTimer();
  owner_.StepEnded(*this, outcome, true);
  return true;
}

bool ServerSession::ConnectToResolved() {
  owner_.ReadControls();
  const std::string address = g_ServerConn.GetAddressText(0);
  if (address == kAddressNotDefined) return false;
  host_.AppendLog(traits_.startLine);
  addressIndex_ = 0;
  g_ServerConn.Connect(address, port_);
  OnConnect();
  return true;
}

bool ServerSession::ConnectToNextAddress() {
  // Without a lookup there is no list to walk. The timer is not set again, so all addresses share
  // the time that Start allowed.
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

void ServerSession::OnReply(const std::string& reply) {
  LogReply(reply);
  // After "quit" any reply is the normal end.
  if (quitting_) return End();
  if (!Step(reply)) Fail();
}

void ServerSession::OnBytesAfterReply(const std::string& reply) {
  LogReply(reply);
  Abort("The server sent more data before the TLS handshake!! Connection closed.\r\n");
}

bool ServerSession::OnTimeout() {
  // A silent server after "quit" adds no failure bit. Before "quit", false leaves the time-out to
  // the caller.
  if (!quitting_) return false;
  End();
  return true;
}

void ServerSession::StartControlTls(const std::string& pinnedSha256, bool afterCommand) {
  // Set before StartTls, and cleared again on failure so that OnTlsEnded ignores a handshake that
  // never began.
  handshake_ = afterCommand ? Handshake::AfterCommand : Handshake::AfterConnect;
  platform::TlsOptions options;
  options.serverName = ServerHost();
  options.pinnedSha256 = pinnedSha256;
  if (platform::StartTls(g_ServerConn.m_sockCtrl, options) != 0) {
    handshake_ = Handshake::None;
    const std::string why = platform::TlsError(g_ServerConn.m_sockCtrl);
    Abort("TLS could not be started" + (why.empty() ? std::string() : ": " + why) + "!!\r\n");
  }
}

void ServerSession::OnTlsEnded(int error) {
  if (handshake_ == Handshake::None) return;
  const bool afterCommand = handshake_ == Handshake::AfterCommand;
  handshake_ = Handshake::None;
  // The error text is read from the socket before Abort closes the connection.
  if (error != 0) return Abort("TLS handshake failed: " + platform::TlsError(g_ServerConn.m_sockCtrl) + "!!\r\n");
  tlsActive_ = true;
  Secured(afterCommand);
}

void ServerSession::OnConnectionLost(ConnectionLoss why) {
  if (quitting_) return End();
  // Only a connection that never came up moves on to another address; once a session is under way,
  // a loss ends it and nothing is sent twice.
  if (why != ConnectionLoss::ConnectFailed) return Abort(ConnectionLossLine(why));
  // A connection that never came up: the server's next address, if it has one.
  const std::string tried = addressIndex_ < 0 ? serverHost_ : g_ServerConn.GetAddressText(addressIndex_);
  const int error = g_ServerConn.m_nLastError;
  if (ConnectToNextAddress()) return;
  // The log names the server, the address and port tried, and the system's reason.
  std::string server = serverHost_;
  // A name that was looked up is followed by the address tried; a setting that was itself an
  // address is not repeated.
  if (tried != serverHost_) server += " (" + tried + ")";
  Abort("Can't connect to the server " + server + " port " + std::to_string(port_) + ": " +
        (error != 0 ? SocketErrorText(error) : std::string("the connection was closed at once")) + "!!\r\n");
}

std::string SocketErrorText(int error) {
  switch (error) {
    case WSAECONNREFUSED: return "connection refused";
    case WSAETIMEDOUT: return "timed out";
    case WSAENETUNREACH: return "network unreachable";
    case WSAEHOSTUNREACH: return "no route to host";
    case WSAENETDOWN: return "network is down";
    case WSAECONNRESET: return "connection reset";
    case WSAECONNABORTED: return "connection aborted";
    case WSAEINTR: return "cancelled";
    default: return "error " + std::to_string(error);
  }
}

// The bit is set before "quit", so the normal end that follows still reports the failure.
void ServerSession::Fail() {
  outcome_ |= traits_.failureFlag;
  SendQuit();
}

void ServerSession::SendQuit() {
  // From here a reply, a lost connection or a time-out all lead to End, and the short wait
  // replaces the session's time-out.
  quitting_ = true;
  QuitSent();
  g_ServerConn.SendCommand("quit", "");
  host_.SetTimeoutTimer(kQuitWaitMs);
}

void ServerSession::Abort(const std::string& line) {
  host_.AppendLog(line);
  outcome_ |= traits_.failureFlag;
  End();
}

// StepEnded comes last because the owner may go on to another step that uses the same connection
// and timer. Callers return right after End or Abort and touch no session state.
void ServerSession::End() {
  g_ServerConn.Close(traits_.closeMode);
  const int outcome = outcome_;
  Idle();
  host_.KillTimeoutTimer();
  owner_.StepEnded(*this, outcome, false);
}

// Unlike End, this neither stops the timer nor tells the owner; outcome_ keeps what was gathered.
void ServerSession::Cancel() {
  g_ServerConn.Close(traits_.closeMode);
  Idle();
}

void ServerSession::Reset() {
  Idle();
  outcome_ = 0;
}

// Leaves outcome_ alone, so that End and Cancel keep the result; only Reset clears it. The port,
// host and address index stay too, until Open sets them anew.
void ServerSession::Idle() {
  // A lookup still pending would write its result into the connection's
  // buffer, which the next session's lookup reads.
  if (lookup_ != 0) platform::WSACancelAsyncRequest(lookup_);
  lookup_ = 0;
  active_ = false;
  quitting_ = false;
  tlsActive_ = false;
  handshake_ = Handshake::None;
  ResetState();
}

int ServerSession::ReplyClass(const std::string& reply) { return CNetConn::GetReplyCode(reply); }

void ServerSession::LogReply(const std::string& reply) {
  // Only the log is shortened; Step still gets the whole reply. A reply of 5000 bytes logs 4096
  // and reports 904 more.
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
  // Reached only by a value outside the four enumerators; without a default label, a compiler can
  // warn when a new one is not handled.
  return "Connection lost!!\r\n";
}
