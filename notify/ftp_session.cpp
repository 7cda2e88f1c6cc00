#include "notify/ftp_session.h"

#include <optional>

#include "net/net_conn.h"
#include "notify/run_templates.h"
#include "notify/server_address.h"
#include "notify/template_expand.h"
#include "notify/transfer_host.h"
#include "notify/transfer_run.h"
#include "notify/transfer_timeout.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "settings/keys.h"
#include "settings/main_settings.h"
#include "settings/text_fields.h"

using platform::text::Sjis;
using State = FtpSession::State;

int g_bFtpActive = 0;
int g_nFtpStep = 0;
std::uint32_t g_hLookupFtp = 0;

// The state table: for each state the reply classes it accepts and the action.
const StepRow<FtpSession, State> FtpSession::kSteps[] = {
    {State::Greeting, 2, &FtpSession::SendUser},
    {State::User, 2, &FtpSession::LoggedInWithoutPassword},
    {State::User, 3, &FtpSession::SendPass},
    {State::Pass, 2, &FtpSession::SendCwd},
    {State::Cwd, 2, &FtpSession::SendType},
    {State::Type, 2, &FtpSession::NextFile},
    {State::Port, 2, &FtpSession::SendStor},
    {State::Stor, 1, &FtpSession::Upload},
    {State::FileDone, 2, &FtpSession::NextFile},
    {State::Quit, kAnyClass, &FtpSession::End},
};

FtpSession::FtpSession(TransferRun& run, TransferHost& host, MainSettings& settings)
    : ServerSession(run, host, settings, RESULT_FTP_FAILED) {}

void FtpSession::Start() {
  Reset();
  g_bFtpActive = 1;
  state_ = State::Greeting;
  host_.SetTimeoutTimer(TransferTimeoutMs(g_nTimeoutSec));
  host_.ShowStatus(Sjis("FTP接続中"));
  Open(settings_.m_strFtpServer, kFtpPort, g_hLookupFtp, "Starting FTP Connection.\r\n");
}

void FtpSession::OnResolved() {
  // A completion after the session was cancelled or timed out opens nothing:
  // the server connection may already serve the mail session.
  if (g_bFtpActive == 0) return;
  if (ConnectToResolved("Starting FTP Connection.\r\n")) return;
  host_.AppendLog("Warning!!! Can't find FTP sever.\r\nCheck FTP server address or DNS server!!\r\n");
  Reset();
  g_nResultFlags |= RESULT_FTP_NOT_FOUND;
  host_.KillTimeoutTimer();
  run_.OnFtpServerNotFound();
}

void FtpSession::Step(const std::string& reply) {
  LogReply(reply);
  const int code = CNetConn::GetReplyCode(reply);
  for (const auto& row : kSteps) {
    if (row.Accepts(state_, code)) return (this->*row.action)(reply);
  }
  Fail();
}

void FtpSession::SendUser(const std::string&) {
  state_ = State::User;
  g_ServerConn.SendCommand("user", settings_.m_strFtpAccount);
  host_.ShowStatus(Sjis("FTP認証中"));
}

// Logged in without a password: on to the directory with this reply, which
// the counter then counts as the reply to "pass".
void FtpSession::LoggedInWithoutPassword(const std::string& reply) {
  g_nFtpStep = 3;
  SendCwd(reply);
}

void FtpSession::SendPass(const std::string&) {
  state_ = State::Pass;
  g_ServerConn.SendCommand("pass", settings_.m_strFtpPassword);
}

void FtpSession::SendCwd(const std::string&) {
  state_ = State::Cwd;
  g_ServerConn.SendCommand("cwd", settings_.m_strFtpDir);
}

void FtpSession::SendType(const std::string&) {
  state_ = State::Type;
  g_ServerConn.SendType(0);
}

// After "type a" and after each file: the next file of the list, or "quit"
// when the list is done (the normal end).
void FtpSession::NextFile(const std::string&) {
  const int k = g_nItemIndex;
  if (ListEntry(k).empty()) return SendQuit();
  host_.ShowStatus(Sjis("ﾌｧｲﾙ") + std::to_string(k + 1) + Sjis("転送中"));
  state_ = State::Port;
  g_ServerConn.SendPort();
}

// "stor" with the remote name of file k + 1: "First Filename" for the first
// file, the list entry for the others. Returns when the server has connected to
// the data port, or the wait was cancelled.
void FtpSession::SendStor(const std::string&) {
  const int k = g_nItemIndex;
  const std::string remoteName =
      k == 0 ? platform::GetPrivateProfileString(settings::kExtendOption, settings::kFirstFilename, "index.html",
                                                 settings::kFirstFilenameBuffer, settings::kSettingsFile)
             : ListEntry(k);
  state_ = State::Stor;
  g_ServerConn.SendStor(remoteName);
}

// File k + 1, read up to its first zero byte and at most kTemplateReadLimit
// bytes, expanded and sent on the data connection.
void FtpSession::Upload(const std::string&) {
  const std::string name = ListEntry(g_nItemIndex);
  std::string error;
  std::optional<std::string> bytes = platform::files::ReadAtMost(name, kTemplateReadLimit, &error);
  if (!bytes) {
    // Nothing is uploaded: the data connection is closed and the session fails,
    // so the run reports the failure rather than a success or a time-out.
    g_ServerConn.CloseData();
    Fail();
    host_.ShowFileError(Sjis("テンプレートファイルを開けません。\n") + name + "\n" + error);
    return;
  }
  const std::size_t zero = bytes->find('\0');
  if (zero != std::string::npos) bytes->resize(zero);
  state_ = State::FileDone;
  const unsigned generation = generation_;
  g_ServerConn.SendData(ExpandTemplate(*bytes, run_.PublishedAddress(), run_.PublishedIpv6Address()), 1);
  // A cancel during the upload has reset the session: it has no next file.
  if (generation_ == generation && state_ == State::FileDone) ++g_nItemIndex;
}

// The reply to "quit", after the normal end or a refusal.
void FtpSession::End(const std::string&) {
  g_ServerConn.Close(1);
  Reset();
  host_.KillTimeoutTimer();
  run_.OnFtpSessionEnded();
}

void FtpSession::Fail() {
  g_nResultFlags |= failureFlag_;
  SendQuit();
}

void FtpSession::SendQuit() {
  state_ = State::Quit;
  g_nFtpStep = STEP_QUIT;
  SendQuitCommand();
}

void FtpSession::Cancel() {
  g_ServerConn.Close(1);
  Reset();
}

void FtpSession::Reset() {
  // A lookup still pending would write its result into the connection's
  // buffer, which the next session's lookup reads.
  if (g_hLookupFtp != 0) {
    platform::WSACancelAsyncRequest(g_hLookupFtp);
    g_hLookupFtp = 0;
  }
  ++generation_;
  state_ = State::Idle;
  g_nItemIndex = 0;
  g_nFtpStep = 0;
  g_bFtpActive = 0;
}

std::string FtpSession::ListEntry(int k) const { return GetField(run_.HtmlList(), ';', k + 1); }
