#include "notify/session/ftp_session.h"

#include <optional>
#include <utility>

#include "net/net_conn.h"
#include "notify/session/passive_reply.h"
#include "notify/result_flags.h"
#include "notify/text/server_address.h"
#include "notify/text/run_templates.h"
#include "notify/text/template_file.h"
#include "notify/transfer_host.h"
#include "platform/profile.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/tls.h"
#include "settings/keys.h"
#include "settings/main_settings.h"
#include "settings/text_fields.h"

using platform::text::Tr;
using State = FtpSession::State;

// The state table: for each state the reply classes it accepts and the action.
const StepRow<FtpSession, State> FtpSession::kSteps[] = {
    {State::Greeting, 2, &FtpSession::Greeted},
    {State::AuthTls, 2, &FtpSession::BeginTls},
    {State::AuthTls, 4, &FtpSession::AuthTlsRefused},
    {State::AuthTls, 5, &FtpSession::AuthTlsRefused},
    {State::User, 2, &FtpSession::LoggedIn},  // logged in without a password
    {State::User, 3, &FtpSession::SendPass},
    {State::Pass, 2, &FtpSession::LoggedIn},
    {State::Pbsz, 2, &FtpSession::SendProt},
    {State::Prot, 2, &FtpSession::SendCwd},
    {State::Cwd, 2, &FtpSession::SendType},
    {State::Type, 2, &FtpSession::NextFile},
    {State::Epsv, 2, &FtpSession::EpsvAccepted},
    {State::Epsv, 4, &FtpSession::EpsvRefused},
    {State::Epsv, 5, &FtpSession::EpsvRefused},
    {State::Pasv, 2, &FtpSession::PasvAccepted},
    {State::Port, 2, &FtpSession::SendStor},
    {State::Stor, 1, &FtpSession::Upload},
    {State::FileDone, 2, &FtpSession::NextFile},
};

namespace {

const ServerSession::Traits kFtpTraits = {
    RESULT_FTP_FAILED,
    RESULT_FTP_NOT_FOUND,
    "Starting FTP Connection.\r\n",
    "Warning!!! Can't find FTP sever.\r\nCheck FTP server address or DNS server!!\r\n",
    "FTP conection canceled!!\r\n",
    "FTP接続中",
    1,
};

// The log line that names the session's mode and security; none for the old
// dialogue (active mode in clear text), whose log stays as it was.
std::string ModeLineOf(int passive, int security) {
  if (passive == 0 && security == 0) return {};
  static const char* const kSecurity[] = {"no encryption", "explicit FTPS (AUTH TLS)", "implicit FTPS"};
  return std::string(passive != 0 ? "Passive" : "Active") + " mode, " + kSecurity[security] + ".\r\n";
}

}  // namespace

FtpSession::FtpSession(StepOwner& owner, TransferHost& host, const MainSettings& settings)
    : ServerSession(owner, host, settings, kFtpTraits) {}

bool FtpSession::Wanted() const { return settings_.m_bFtp != 0 && !HtmlList().empty(); }

ServerSession::Server FtpSession::Begin() {
  state_ = State::Greeting;
  passive_ = settings_.m_bFtpPassive != 0 ? 1 : 0;
  security_ = settings_.m_nFtpSecurity >= 0 && settings_.m_nFtpSecurity <= 2 ? settings_.m_nFtpSecurity : 0;
  return {settings_.m_strFtpServer, security_ == 2 ? kFtpsPort : kFtpPort};
}

std::string FtpSession::ModeLine() const { return ModeLineOf(passive_, security_); }

void FtpSession::OnConnect() {
  if (security_ == 2) SecureConnection();
}

// The handshake on the control connection: after "AUTH TLS", or at once with
// TLS from the first byte (the greeting then comes through it).
void FtpSession::SecureConnection() {
  const bool afterCommand = state_ != State::Greeting;
  if (afterCommand) state_ = State::Handshake;
  StartControlTls(settings_.m_strFtpCertificate, afterCommand);
}

void FtpSession::Secured(bool afterCommand) {
  if (afterCommand) SendUser(std::string());
}

// The greeting: the login, after "AUTH TLS" when FTPS is set; the account
// and the password never go out in clear then.
void FtpSession::Greeted(const std::string& reply) {
  if (security_ == 0 || TlsActive()) return SendUser(reply);
  state_ = State::AuthTls;
  g_ServerConn.SendCommand("AUTH TLS", "");
}

void FtpSession::BeginTls(const std::string&) { SecureConnection(); }

void FtpSession::AuthTlsRefused(const std::string&) {
  host_.AppendLog("The server refused encryption (AUTH TLS)!!\r\n");
  Fail();
}

bool FtpSession::Step(const std::string& reply) { return Dispatch(*this, kSteps, state_, reply); }

void FtpSession::SendUser(const std::string&) {
  state_ = State::User;
  g_ServerConn.SendCommand("user", settings_.m_strFtpAccount);
  host_.ShowStatus(Tr("FTP認証中"));
}

void FtpSession::SendPass(const std::string&) {
  state_ = State::Pass;
  g_ServerConn.SendCommand("pass", settings_.m_strFtpPassword);
}

// With FTPS the data connections are protected too (RFC 4217), which the
// server takes only after the login.
void FtpSession::LoggedIn(const std::string& reply) {
  if (!TlsActive()) return SendCwd(reply);
  state_ = State::Pbsz;
  g_ServerConn.SendCommand("PBSZ 0", "");
}

void FtpSession::SendProt(const std::string&) {
  state_ = State::Prot;
  g_ServerConn.SendCommand("PROT P", "");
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
// when the list is done (the normal end). The file is read and expanded before
// its data connection is opened: one that cannot be read fails the session
// before "stor", so the server's file stays as it was.
void FtpSession::NextFile(const std::string&) {
  const int k = itemIndex_;
  const std::string name = ListEntry(k);
  if (name.empty()) return SendQuit();
  if (!ReadPage(name)) return;
  host_.ShowStatus(Tr("ﾌｧｲﾙ") + std::to_string(k + 1) + Tr("転送中"));
  if (passive_ != 0) {
    state_ = State::Epsv;
    g_ServerConn.SendCommand("EPSV", "");
    return;
  }
  state_ = State::Port;
  g_ServerConn.SendPort();
}

// The file of the list entry name, up to its first zero byte and at most
// kTemplateReadLimit bytes, expanded in the encoding it was written in, into
// page_; false when it cannot be read, and the session fails.
bool FtpSession::ReadPage(const std::string& name) {
  const TemplateFile file = ReadTemplateFile(name);
  if (!file.read) {
    host_.AppendLog("Can't read the template " + file.path + ": " + file.error + "!! Nothing is uploaded.\r\n");
    Fail();
    host_.ShowFileError(Tr("テンプレートファイルを開けません。\n") + file.path + "\n" + file.error);
    return false;
  }
  host_.AppendLog(EncodingLogLine(name, file, false));
  page_ = ExpandPage(file, Values().address, Values().address6);
  return true;
}

void FtpSession::EpsvAccepted(const std::string& reply) { OpenDataConnection(ParseEpsvPort(reply), "EPSV"); }

// PASV when the server does not know EPSV (500, 502), and over IPv4 after any
// refusal; over IPv6 any other refusal ends the session.
void FtpSession::EpsvRefused(const std::string& reply) {
  const bool unknown = reply.compare(0, 3, "500") == 0 || reply.compare(0, 3, "502") == 0;
  if (!unknown && g_ServerConn.IsControlIpv6()) {
    host_.AppendLog("The server refused passive mode (EPSV)!!\r\n");
    return Fail();
  }
  host_.AppendLog("EPSV refused, trying PASV.\r\n");
  state_ = State::Pasv;
  g_ServerConn.SendCommand("PASV", "");
}

// The address in the reply is not followed: it is often a private address of
// the server's side, and following it would let the server send us to any host.
void FtpSession::PasvAccepted(const std::string& reply) { OpenDataConnection(ParsePasvPort(reply), "PASV"); }

// The data connection to the control connection's peer at the port that the
// reply to command named, waiting (with the window's messages dispatched)
// until it is up; then "stor".
void FtpSession::OpenDataConnection(std::optional<std::uint16_t> namedPort, const char* command) {
  if (!namedPort) {
    host_.AppendLog(std::string("The reply to ") + command + " names no data port!!\r\n");
    return Fail();
  }
  const std::uint16_t port = *namedPort;
  state_ = State::Stor;
  const unsigned generation = generation_;
  const int error = g_ServerConn.ConnectData(port);
  if (generation_ != generation || state_ != State::Stor) return;  // cancelled meanwhile
  if (error != 0) {
    host_.AppendLog("Data connection to port " + std::to_string(port) + " failed: " + SocketErrorText(error) + "!!\r\n");
    return Fail();
  }
  SendStor();
}

void FtpSession::SendStor(const std::string&) {
  state_ = State::Stor;
  SendStor();
}

// "stor" with the remote name of file k + 1: "First Filename" for the first
// file, the list entry for the others. In active mode it returns when the
// server has connected to the data port, or the wait was cancelled.
void FtpSession::SendStor() {
  const int k = itemIndex_;
  const std::string remoteName =
      k == 0 ? platform::GetPrivateProfileString(settings::kExtendOption, settings::kFirstFilename, "index.html",
                                                 settings::kFirstFilenameBuffer, settings::kSettingsFile)
             : ListEntry(k);
  g_ServerConn.SendStor(remoteName);
}

// File k + 1, read and expanded by NextFile, sent on the data connection.
void FtpSession::Upload(const std::string&) {
  const unsigned generation = generation_;
  if (TlsActive() && !SecureDataConnection()) return;  // failed, or cancelled during the handshake
  state_ = State::FileDone;
  g_ServerConn.SendData(std::exchange(page_, std::string()), 1);
  // A cancel during the upload has reset the session: it has no next file.
  if (generation_ == generation && state_ == State::FileDone) ++itemIndex_;
}

// TLS on the data connection, resuming the control connection's session;
// false (the session failed, or was cancelled) when it did not come up.
bool FtpSession::SecureDataConnection() {
  const unsigned generation = generation_;
  const int error = g_ServerConn.SecureData(ServerHost(), settings_.m_strFtpCertificate);
  if (generation_ != generation) return false;
  if (error != 0) {
    const std::string why = platform::TlsError(g_ServerConn.m_sockData);
    host_.AppendLog("TLS handshake on the data connection failed: " + (why.empty() ? SocketErrorText(error) : why) +
                    "!!\r\n");
    g_ServerConn.CloseData();
    Fail();
    return false;
  }
  if (!platform::IsTlsResumed(g_ServerConn.m_sockData)) {
    host_.AppendLog("The data connection did not resume the control connection's TLS session.\r\n");
  }
  return true;
}

void FtpSession::ResetState() {
  ++generation_;
  state_ = State::Idle;
  itemIndex_ = 0;
  page_.clear();
}

const std::string& FtpSession::HtmlList() const { return HtmlListOfKind(settings_, Values().kind); }

std::string FtpSession::ListEntry(int k) const { return GetField(HtmlList(), ';', k + 1); }
