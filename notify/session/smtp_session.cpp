#include "notify/session/smtp_session.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "net/net_conn.h"
#include "notify/oauth/access_token.h"
#include "notify/oauth/oauth_sasl.h"
#include "notify/text/mail_block.h"
#include "notify/text/run_templates.h"
#include "notify/text/server_address.h"
#include "notify/text/sjis_to_jis.h"
#include "notify/text/template_expand.h"
#include "notify/result_flags.h"
#include "notify/transfer_host.h"
#include "notify/session/smtp_capabilities.h"
#include "notify/session/transfer_timeout.h"
#include "settings/globals.h"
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
    {State::OAuth, 3, &SmtpSession::OAuthChallenge},
    {State::OAuth, 2, &SmtpSession::LoggedIn},
    {State::OAuth, 4, &SmtpSession::OAuthRefused},
    {State::OAuth, 5, &SmtpSession::OAuthRefused},
    {State::Recipient, 2, &SmtpSession::NextRecipient},
    {State::Envelope, kAnyClass, &SmtpSession::EnvelopeReply},
    {State::Data, 3, &SmtpSession::SendMail},
    {State::MailDone, 2, &SmtpSession::Delivered},
    {State::Rset, 2, &SmtpSession::RsetAccepted},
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
  if (TestOnly()) return true;  // a test sends no mail: it needs no text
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
  authMode_ = settings_.m_bMailAuth >= 0 && settings_.m_bMailAuth <= 2 ? settings_.m_bMailAuth : 0;
  // Submission: 465 with TLS from the start, 587 with STARTTLS or a login.
  const int port = security_ == 2 ? kSmtpsPort : security_ == 1 || authMode_ != 0 ? kSubmissionPort : kSmtpPort;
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
  if (security_ == 0 && authMode_ == 0) return SendHelo();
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
  if (authMode_ == 2) return StartOAuthLogin();
  if (authMode_ == 1) return StartLogin();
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

// OAUTHBEARER when the server offers it, else XOAUTH2; the bearer token only
// inside TLS, as a password.
void SmtpSession::StartOAuthLogin() {
  if (!TlsActive()) {
    host_.AppendLog("The OAuth 2.0 login is only used with encryption (STARTTLS or SSL/TLS)!!\r\n");
    return Fail();
  }
  const std::vector<std::string> offered = AuthMechanisms(capabilities_);
  oauthMechanism_.clear();
  for (const char* m : {"OAUTHBEARER", "XOAUTH2"}) {
    if (std::find(offered.begin(), offered.end(), m) != offered.end()) {
      oauthMechanism_ = m;
      break;
    }
  }
  if (oauthMechanism_.empty()) {
    host_.AppendLog("The server offers no OAuth 2.0 login (OAUTHBEARER, XOAUTH2)!!\r\n");
    return Fail();
  }
  state_ = State::Token;
  if (!token_) token_ = std::make_unique<AccessTokenSource>(host_);
  token_->Fetch(settings_, TransferTimeoutMs(g_nTimeoutSec), [this](const AccessTokenSource::Result& result) {
    if (state_ != State::Token) return;
    if (!result.ok) {
      host_.AppendLog(result.logLine);
      if (result.signInAgain) {
        host_.ShowSignInNeeded(Tr("メールのサインインが無効になりました。詳細設定でサインインし直してください。"));
      }
      return Fail();
    }
    TokenArrived(true, result.token);
  });
}

void SmtpSession::TokenArrived(bool, const std::string& token) {
  const std::string account = settings_.m_strMailAccount.empty() ? Sender() : settings_.m_strMailAccount;
  const std::string user = platform::text::ToUtf8(account);
  const std::string response = oauthMechanism_ == "OAUTHBEARER"
                                   ? OAuthBearerResponse(user, ServerHost(), ServerPort(), token)
                                   : Xoauth2Response(user, token);
  // The log names the mechanism; the token and its encoding never reach it.
  host_.AppendLog("Logging in with " + oauthMechanism_ + ".\r\n");
  state_ = State::OAuth;
  oauthErrorReported_ = false;
  oauthPending_.clear();
  // RFC 4954: an AUTH line of at most 12288 octets; a longer response follows the server's empty challenge.
  if (oauthMechanism_.size() + response.size() + 7 > 12288) {
    oauthPending_ = response;
    g_ServerConn.SendCommand("AUTH", oauthMechanism_);
    return;
  }
  g_ServerConn.SendCommand("AUTH", oauthMechanism_ + " " + response);
}

// A "334": the go-ahead for a response held back, or the server's error report
// (RFC 7628 3.2.2), which is answered so that the server gives its final refusal.
void SmtpSession::OAuthChallenge(const std::string& reply) {
  if (!oauthPending_.empty()) {
    std::string response;
    response.swap(oauthPending_);
    g_ServerConn.SendCommand(response, "");
    return;
  }
  if (oauthErrorReported_) return Fail();  // a second challenge makes no sense
  std::string challenge = reply.size() > 4 ? reply.substr(4) : std::string();
  while (!challenge.empty() && (challenge.back() == '\n' || challenge.back() == '\r' || challenge.back() == ' ')) {
    challenge.pop_back();
  }
  oauthErrorReported_ = true;
  // A token that the server refuses is not used again.
  AccessTokenSource::ForgetKeptToken();
  host_.AppendLog("The server refused the access token: " + ErrorChallengeReason(challenge) + "!!\r\n");
  g_ServerConn.SendCommand(ErrorChallengeAnswer(oauthMechanism_), "");
}

void SmtpSession::OAuthRefused(const std::string&) {
  AccessTokenSource::ForgetKeptToken();
  host_.AppendLog("The server refused the login!!\r\n");
  Fail();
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
  // A test ends where the mail would begin: the transaction reset, no mail.
  if (TestOnly()) {
    state_ = State::Rset;
    g_ServerConn.SendCommand("RSET", "");
    return;
  }
  if (!capabilities_.empty() && Offers(capabilities_, "PIPELINING")) return SendEnvelope();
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

// The envelope in one write: "mail from:" and a "rcpt to:" for each line of
// "MAIL.LST", read once here. When the list cannot be read nothing more is
// sent and the mail fails at once.
void SmtpSession::SendEnvelope() {
  std::string envelope = "mail from: <" + Sender() + ">\r\n";
  std::string mailTo;
  int count = 0;
  for (;;) {
    std::string error;
    const std::optional<std::string> address = settings::ReadRecipientAt(count, &error);
    if (!address) {
      host_.AppendLog(std::string("Warning!!! Can't read ") + settings::kRecipientFile + ": no mail is sent.\r\n");
      Fail();
      host_.ShowFileError(Tr("宛先リストを開けません。\n") + settings::kRecipientFile + "\n" + error);
      return;
    }
    if (address->empty()) break;
    mailTo += *address + ",";
    envelope += "rcpt to: <" + *address + ">\r\n";
    ++count;
  }
  mailTo_ = mailTo;
  itemIndex_ = count;
  pipelining_ = true;
  envelopeLeft_ = count + 1;
  state_ = State::Envelope;
  g_ServerConn.SendData(envelope, 0);
}

// The replies to the envelope, in order; the first refusal sends "quit" at
// once. "data" only after the last of them.
void SmtpSession::EnvelopeReply(const std::string& reply) {
  if (CNetConn::GetReplyCode(reply) != 2) return Fail();
  if (--envelopeLeft_ > 0) return;
  state_ = State::Data;
  g_ServerConn.SendCommand("data", "");
  host_.ShowStatus(Tr("ﾒｰﾙ送信中"));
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
  std::string block = BuildMailBlock(mailTo_, text, MailHeaderValuesNow(Sender()));
  if (pipelining_) {
    // "quit" with the mail: its reply follows the mail's.
    block += "quit\r\n";
    quitOnWire_ = true;
  }
  g_ServerConn.SendData(block, 0);
}

void SmtpSession::RsetAccepted(const std::string&) {
  host_.AppendLog(std::string("Mail test: greeted") + (TlsActive() ? ", secured" : "") + (authMode_ != 0 ? ", logged in" : "") +
                  "; no mail is sent.\r\n");
  SendQuit();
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
  if (token_) token_->Cancel();
  oauthMechanism_.clear();
  oauthPending_.clear();
  oauthErrorReported_ = false;
  pipelining_ = false;
  quitOnWire_ = false;
  envelopeLeft_ = 0;
  mailTo_.clear();
  itemIndex_ = 0;
  text_ = {};
}

const std::string& SmtpSession::MailText() const { return MailTextOfKind(settings_, Values().kind); }
