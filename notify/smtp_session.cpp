#include "notify/smtp_session.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "net/net_conn.h"
#include "notify/ftp_session.h"
#include "notify/mail_block.h"
#include "notify/run_templates.h"
#include "notify/server_address.h"
#include "notify/sjis_to_jis.h"
#include "notify/template_expand.h"
#include "notify/transfer_host.h"
#include "notify/transfer_run.h"
#include "notify/transfer_timeout.h"
#include "platform/files.h"
#include "notify/smtp_capabilities.h"
#include "platform/sasl.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "settings/main_settings.h"
#include "settings/recipient_list.h"

using platform::text::Sjis;
using State = SmtpSession::State;

int g_bSmtpActive = 0;
int g_nSmtpStep = 0;
std::string g_strMailTo;
std::uint32_t g_hLookupSmtp = 0;

// The state table: for each state the reply class it accepts and the action.
const StepRow<SmtpSession, State> SmtpSession::kSteps[] = {
    {State::Greeting, 2, &SmtpSession::Greeted},
    {State::Helo, 2, &SmtpSession::SendMailFrom},
    {State::Ehlo, 2, &SmtpSession::EhloAccepted},
    {State::StartTls, 2, &SmtpSession::BeginTls},
    {State::StartTls, 4, &SmtpSession::StartTlsRefused},
    {State::StartTls, 5, &SmtpSession::StartTlsRefused},
    {State::Auth, 3, &SmtpSession::LoginChallenge},
    {State::Auth, 2, &SmtpSession::LoggedIn},
    {State::Auth, 4, &SmtpSession::LoginRefused},
    {State::Auth, 5, &SmtpSession::LoginRefused},
    {State::Recipient, 2, &SmtpSession::NextRecipient},
    {State::Data, 3, &SmtpSession::SendMail},
    {State::MailDone, 2, &SmtpSession::Delivered},
    {State::Quit, kAnyClass, &SmtpSession::End},
};

SmtpSession::SmtpSession(TransferRun& run, TransferHost& host, MainSettings& settings)
    : ServerSession(run, host, settings, RESULT_MAIL_FAILED, g_hLookupSmtp, "Starting SMTP Connection.\r\n") {}

SmtpSession::~SmtpSession() = default;

void SmtpSession::Start() {
  Reset();
  g_bSmtpActive = 1;
  state_ = State::Greeting;
  security_ = settings_.m_nMailSecurity >= 0 && settings_.m_nMailSecurity <= 2 ? settings_.m_nMailSecurity : 0;
  auth_ = settings_.m_bMailAuth != 0;
  host_.SetTimeoutTimer(TransferTimeoutMs(g_nTimeoutSec));
  host_.ShowStatus(Sjis("SMTP接続中"));
  // Submission: 465 with TLS from the start, 587 with STARTTLS or a login.
  const int port = security_ == 2 ? kSmtpsPort : security_ == 1 || auth_ ? kSubmissionPort : kSmtpPort;
  Open(settings_.m_strSmtpServer, port);
}

void SmtpSession::OnConnect() {
  if (security_ == 2) SecureConnection();
}

// The handshake on the connection: after "STARTTLS", or at once with TLS
// from the start (the greeting then comes through it).
void SmtpSession::SecureConnection() {
  if (state_ != State::Greeting) state_ = State::Handshake;
  StartControlTls(settings_.m_strMailCertificate);
}

void SmtpSession::OnTlsEnded(int error) {
  if (state_ != State::Handshake && state_ != State::Greeting) return;
  if (!ControlTlsSecured(error)) return;
  tlsActive_ = true;
  if (state_ == State::Handshake) SendEhlo();  // capabilities afresh, inside TLS
}

void SmtpSession::OnResolved() {
  if (g_bSmtpActive == 0) return;  // late: the session was cancelled or timed out
  if (ConnectToResolved()) return;
  host_.AppendLog("Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
  Reset();
  g_nResultFlags |= RESULT_SMTP_NOT_FOUND;
  run_.OnSmtpServerNotFound();
  host_.KillTimeoutTimer();
}

void SmtpSession::Step(const std::string& reply) {
  if (!Dispatch(*this, kSteps, state_, reply)) Fail();
}

// The greeting: "helo" as always, or "EHLO" when encryption or a login is set.
void SmtpSession::Greeted(const std::string&) {
  if (security_ == 0 && !auth_) return SendHelo();
  SendEhlo();
}

void SmtpSession::SendHelo() {
  char clientName[80] = {};  // empty when the host name cannot be had
  platform::gethostname(clientName, sizeof clientName);
  state_ = State::Helo;
  g_ServerConn.SendCommand("helo", clientName);
}

// The host's fully qualified name when the system knows one; otherwise the
// connection's local address as an address literal, since servers refuse a
// bare name.
void SmtpSession::SendEhlo() {
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  std::string client = name;
  if (client.find('.') == std::string::npos) {
    platform::SOCKADDR_INET local;
    platform::getsockname(g_ServerConn.m_sockCtrl, local);
    // RFC 5321's address literal: "[a.b.c.d]" or "[IPv6:...]".
    client = std::string(local.family == 6 ? "[IPv6:" : "[") + platform::AddressText(local) + "]";
  }
  state_ = State::Ehlo;
  g_ServerConn.SendCommand("EHLO", client);
}

void SmtpSession::EhloAccepted(const std::string& reply) {
  capabilities_ = reply;
  if (security_ == 1 && !tlsActive_) {
    // Once encryption is set there is no going on in clear text.
    if (!Offers(capabilities_, "STARTTLS")) {
      host_.AppendLog("The server offers no encryption (STARTTLS)!!\r\n");
      return Fail();
    }
    state_ = State::StartTls;
    g_ServerConn.SendCommand("STARTTLS", "");
    return;
  }
  if (auth_) return StartLogin();
  SendMailFrom();
}

void SmtpSession::BeginTls(const std::string&) { SecureConnection(); }

void SmtpSession::StartTlsRefused(const std::string&) {
  host_.AppendLog("The server refused encryption (STARTTLS)!!\r\n");
  Fail();
}

// The strongest mechanism both sides support; the ones that send the password
// itself only inside TLS.
void SmtpSession::StartLogin() {
  const std::vector<std::string> offered = AuthMechanisms(capabilities_);
  std::string mechanism;
  for (const char* m : {"SCRAM-SHA-256", "SCRAM-SHA-1", "PLAIN", "LOGIN"}) {
    const bool sendsPassword = std::string_view(m) == "PLAIN" || std::string_view(m) == "LOGIN";
    if (sendsPassword && !tlsActive_) continue;
    if (std::find(offered.begin(), offered.end(), m) == offered.end()) continue;
    if (!platform::SaslClient::Supports(m)) continue;
    mechanism = m;
    break;
  }
  if (mechanism.empty()) {
    host_.AppendLog(tlsActive_ ? "The server offers no login method that can be used!!\r\n"
                               : "The server offers no login method that can be used without encryption!!\r\n");
    return Fail();
  }
  const std::string account = settings_.m_strMailAccount.empty() ? Sender() : settings_.m_strMailAccount;
  login_ = std::make_unique<platform::SaslClient>();
  std::string response;
  if (!login_->Start(mechanism, platform::text::ToUtf8(account), platform::text::ToUtf8(settings_.m_strMailPassword),
                     "smtp", ServerHost()) ||
      login_->Step("", response) == platform::SaslClient::Result::Failed) {
    host_.AppendLog("Login could not be started: " + login_->Error() + "!!\r\n");
    return Fail();
  }
  // The log names the mechanism; the credentials and their encoding never reach it.
  host_.AppendLog("Logging in with " + mechanism + ".\r\n");
  state_ = State::Auth;
  g_ServerConn.SendCommand("AUTH", response.empty() ? mechanism : mechanism + " " + response);
}

void SmtpSession::LoginChallenge(const std::string& reply) {
  std::string challenge = reply.size() > 4 ? reply.substr(4) : std::string();
  while (!challenge.empty() && (challenge.back() == '\n' || challenge.back() == '\r' || challenge.back() == ' ')) {
    challenge.pop_back();
  }
  std::string response;
  if (!login_ || login_->Step(challenge, response) == platform::SaslClient::Result::Failed) {
    host_.AppendLog("Login failed: " + (login_ ? login_->Error() : std::string()) + "!!\r\n");
    return Fail();
  }
  g_ServerConn.SendCommand(response, "");
}

void SmtpSession::LoggedIn(const std::string&) {
  login_.reset();
  SendMailFrom();
}

void SmtpSession::LoginRefused(const std::string&) {
  login_.reset();
  host_.AppendLog("The server refused the login!!\r\n");
  Fail();
}

std::string SmtpSession::Sender() const {
  return settings_.m_strMailFrom.empty() ? settings_.m_strFtpAccount : settings_.m_strMailFrom;
}

void SmtpSession::SendMailFrom() {
  state_ = State::Recipient;
  std::string path = "<";
  path += Sender();
  path += '>';
  g_ServerConn.SendCommand("mail from:", path);
}

// "rcpt to:" with the address on line g_nItemIndex + 1 of "MAIL.LST", read
// afresh; "data" when the list is done. When the list cannot be read nothing is
// sent, and the time-out ends the session.
void SmtpSession::NextRecipient(const std::string&) {
  std::string error;
  const std::optional<std::string> address = settings::ReadRecipientAt(g_nItemIndex, &error);
  if (!address) {
    host_.AppendLog(std::string("Warning!!! Can't read ") + settings::kRecipientFile + ": no mail is sent.\r\n");
    host_.ShowFileError(Sjis("宛先リストを開けません。\n") + settings::kRecipientFile + "\n" + error);
    return;
  }
  if (address->empty()) {
    state_ = State::Data;
    g_ServerConn.SendCommand("data", "");
    host_.ShowStatus(Sjis("ﾒｰﾙ送信中"));
    return;
  }
  g_strMailTo += *address + ",";
  g_ServerConn.SendCommand("rcpt to:", "<" + *address + ">");
  ++g_nItemIndex;
}

// The mail text of the run's kind, up to its first zero byte and at most
// kTemplateReadLimit bytes, expanded, converted and sent as one block; the
// connection writes what the system does not take at once as it becomes
// writable. When the file cannot be read nothing is sent, and the time-out ends
// the session.
void SmtpSession::SendMail(const std::string&) {
  const std::string& name = run_.MailText();
  std::string error;
  std::optional<std::string> bytes = platform::files::ReadAtMost(name, kTemplateReadLimit, &error);
  if (!bytes) {
    host_.ShowFileError(Sjis("メール本文ファイルを開けません。\n") + name + "\n" + error);
    return;
  }
  const std::size_t zero = bytes->find('\0');
  if (zero != std::string::npos) bytes->resize(zero);
  state_ = State::MailDone;
  // The block converts the text itself: its header lines and its body differently.
  const std::string text = ExpandTemplate(*bytes, run_.PublishedAddress(), run_.RunIpv6Address());
  g_ServerConn.SendData(BuildMailBlock(g_strMailTo, text, MailHeaderValuesNow(Sender())), 0);
}

// The mail was taken: "quit", the normal end.
void SmtpSession::Delivered(const std::string&) {
  g_nItemIndex = 0;
  SendQuit();
}

// The reply to "quit", after the normal end or a refusal.
void SmtpSession::End(const std::string&) {
  g_ServerConn.Close(0);
  Reset();
  host_.KillTimeoutTimer();
  run_.OnSmtpSessionEnded();
}

void SmtpSession::Fail() {
  SendQuit();
  g_nResultFlags |= failureFlag_;
}

void SmtpSession::SendQuit() {
  state_ = State::Quit;
  g_nSmtpStep = STEP_QUIT;
  SendQuitCommand();
}

void SmtpSession::Cancel() {
  g_ServerConn.Close(0);
  Reset();
}

void SmtpSession::Reset() {
  CancelLookup();
  state_ = State::Idle;
  tlsActive_ = false;
  capabilities_.clear();
  login_.reset();
  g_strMailTo.clear();
  g_nItemIndex = 0;
  g_nSmtpStep = 0;
  g_bSmtpActive = 0;
}
