#include "notify/session/smtp_session.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "net/net_conn.h"
#include "notify/text/mail_block.h"
#include "notify/text/run_templates.h"
#include "notify/text/server_address.h"
#include "notify/text/sjis_to_jis.h"
#include "notify/text/template_expand.h"
#include "notify/result_flags.h"
#include "notify/transfer_host.h"
#include "notify/session/smtp_capabilities.h"
#include "platform/sasl.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "settings/main_settings.h"
#include "settings/recipient_list.h"

using platform::text::Tr;
using State = SmtpSession::State;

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
};

namespace {

const ServerSession::Traits kSmtpTraits = {
    RESULT_MAIL_FAILED,
    RESULT_SMTP_NOT_FOUND,
    "Starting SMTP Connection.\r\n",
    "Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n",
    "SMTP conection canceled!!\r\n",
    "SMTP接続中",
    0,
};

}  // namespace

SmtpSession::SmtpSession(StepOwner& owner, TransferHost& host, const MainSettings& settings)
    : ServerSession(owner, host, settings, kSmtpTraits) {}

SmtpSession::~SmtpSession() = default;

bool SmtpSession::Wanted() const { return settings_.m_bMail != 0 && !MailText().empty(); }

// The mail text is read before the server is opened: one that cannot be read
// fails the mail at once, with the reason and the path in the log.
bool SmtpSession::Prepare() {
  const std::string& name = MailText();
  text_ = ReadTemplateFile(name);
  if (!text_.read) {
    host_.AppendLog("Can't read the mail text " + text_.path + ": " + text_.error + "!! No mail is sent.\r\n");
    host_.ShowFileError(Tr("メール本文ファイルを開けません。\n") + text_.path + "\n" + text_.error);
    return false;
  }
  return true;
}

ServerSession::Server SmtpSession::Begin() {
  state_ = State::Greeting;
  security_ = settings_.m_nMailSecurity >= 0 && settings_.m_nMailSecurity <= 2 ? settings_.m_nMailSecurity : 0;
  auth_ = settings_.m_bMailAuth != 0;
  // Submission: 465 with TLS from the start, 587 with STARTTLS or a login.
  const int port = security_ == 2 ? kSmtpsPort : security_ == 1 || auth_ ? kSubmissionPort : kSmtpPort;
  return {settings_.m_strSmtpServer, port};
}

void SmtpSession::OnConnect() {
  if (security_ == 2) SecureConnection();
}

// The handshake on the connection: after "STARTTLS", or at once with TLS
// from the start (the greeting then comes through it).
void SmtpSession::SecureConnection() {
  const bool afterCommand = state_ != State::Greeting;
  if (afterCommand) state_ = State::Handshake;
  StartControlTls(settings_.m_strMailCertificate, afterCommand);
}

void SmtpSession::Secured(bool afterCommand) {
  if (afterCommand) SendEhlo();  // capabilities afresh, inside TLS
}

bool SmtpSession::Step(const std::string& reply) { return Dispatch(*this, kSteps, state_, reply); }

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
  if (security_ == 1 && !TlsActive()) {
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
    if (sendsPassword && !TlsActive()) continue;
    if (std::find(offered.begin(), offered.end(), m) == offered.end()) continue;
    if (!platform::SaslClient::Supports(m)) continue;
    mechanism = m;
    break;
  }
  if (mechanism.empty()) {
    host_.AppendLog(TlsActive() ? "The server offers no login method that can be used!!\r\n"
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

// "rcpt to:" with the address on line ItemIndex() + 1 of "MAIL.LST", read
// afresh; "data" when the list is done. When the list cannot be read no mail
// is sent and the session fails at once.
void SmtpSession::NextRecipient(const std::string&) {
  std::string error;
  const std::optional<std::string> address = settings::ReadRecipientAt(itemIndex_, &error);
  if (!address) {
    host_.AppendLog(std::string("Warning!!! Can't read ") + settings::kRecipientFile + ": no mail is sent.\r\n");
    Fail();
    host_.ShowFileError(Tr("宛先リストを開けません。\n") + platform::files::FullPath(settings::kRecipientFile) + "\n" + error);
    return;
  }
  if (address->empty()) {
    state_ = State::Data;
    g_ServerConn.SendCommand("data", "");
    host_.ShowStatus(Tr("ﾒｰﾙ送信中"));
    return;
  }
  mailTo_ += *address + ",";
  g_ServerConn.SendCommand("rcpt to:", "<" + *address + ">");
  ++itemIndex_;
}

// The mail text read at the start, in Shift-JIS, expanded, converted and sent
// as one block; the connection writes what the system does not take at once as
// it becomes writable.
void SmtpSession::SendMail(const std::string&) {
  std::size_t unmapped = 0;
  const std::string sjis = MailTextInSjis(text_, &unmapped);
  host_.AppendLog(EncodingLogLine(MailText(), text_, true, unmapped));
  state_ = State::MailDone;
  // The block converts the text itself: its header lines and its body differently.
  const std::string text = ExpandTemplate(sjis, Values().address, Values().address6);
  g_ServerConn.SendData(BuildMailBlock(mailTo_, text, MailHeaderValuesNow(Sender())), 0);
}

// The mail was taken: "quit", the normal end.
void SmtpSession::Delivered(const std::string&) {
  itemIndex_ = 0;
  SendQuit();
}

void SmtpSession::ResetState() {
  state_ = State::Idle;
  capabilities_.clear();
  login_.reset();
  mailTo_.clear();
  itemIndex_ = 0;
  text_ = {};
}

const std::string& SmtpSession::MailText() const { return MailTextOfKind(settings_, Values().kind); }
