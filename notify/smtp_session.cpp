#include "notify/smtp_session.h"

#include <optional>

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
    {State::Greeting, 2, &SmtpSession::SendHelo},
    {State::Helo, 2, &SmtpSession::SendMailFrom},
    {State::Recipient, 2, &SmtpSession::NextRecipient},
    {State::Data, 3, &SmtpSession::SendMail},
    {State::MailDone, 2, &SmtpSession::Delivered},
    {State::Quit, kAnyClass, &SmtpSession::End},
};

SmtpSession::SmtpSession(TransferRun& run, TransferHost& host, MainSettings& settings)
    : ServerSession(run, host, settings, RESULT_MAIL_FAILED) {}

void SmtpSession::Start() {
  Reset();
  g_bSmtpActive = 1;
  state_ = State::Greeting;
  host_.SetTimeoutTimer(TransferTimeoutMs(g_nTimeoutSec));
  host_.ShowStatus(Sjis("SMTP接続中"));
  Open(settings_.m_strSmtpServer, kSmtpPort, g_hLookupSmtp, "Starting SMTP Connection.\r\n");
}

void SmtpSession::OnResolved() {
  if (g_bSmtpActive == 0) return;  // late: the session was cancelled or timed out
  if (ConnectToResolved("Starting SMTP Connection.\r\n")) return;
  host_.AppendLog("Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
  Reset();
  g_nResultFlags |= RESULT_SMTP_NOT_FOUND;
  run_.OnSmtpServerNotFound();
  host_.KillTimeoutTimer();
}

void SmtpSession::Step(const std::string& reply) {
  LogReply(reply);
  const int code = CNetConn::GetReplyCode(reply);
  for (const auto& row : kSteps) {
    if (row.Accepts(state_, code)) return (this->*row.action)(reply);
  }
  Fail();
}

void SmtpSession::SendHelo(const std::string&) {
  char clientName[80] = {};  // empty when the host name cannot be had
  platform::gethostname(clientName, sizeof clientName);
  state_ = State::Helo;
  g_ServerConn.SendCommand("helo", clientName);
}

void SmtpSession::SendMailFrom(const std::string&) {
  state_ = State::Recipient;
  g_ServerConn.SendCommand("mail from:", "<" + settings_.m_strFtpAccount + ">");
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
  const std::string text = ExpandTemplate(*bytes, settings_.m_strAddress);
  const std::string& sender = settings_.m_strMailFrom.empty() ? settings_.m_strFtpAccount : settings_.m_strMailFrom;
  g_ServerConn.SendData(BuildMailBlock(g_strMailTo, text, MailHeaderValuesNow(sender)), 0);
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
  // A lookup still pending would write its result into the connection's
  // buffer, which the next session's lookup reads.
  if (g_hLookupSmtp != 0) {
    platform::WSACancelAsyncRequest(g_hLookupSmtp);
    g_hLookupSmtp = 0;
  }
  state_ = State::Idle;
  g_strMailTo.clear();
  g_nItemIndex = 0;
  g_nSmtpStep = 0;
  g_bSmtpActive = 0;
}
