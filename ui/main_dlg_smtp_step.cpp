// The mail session's steps: each complete reply is logged and, when its class is
// the one the step accepts, answered with the next command; any other class
// fails the session. After "helo" and "mail from:", each line of "MAIL.LST"
// takes one "rcpt to:"; then "data", the mail, and "quit".
#include <optional>
#include <string>

#include "common/run_state.h"
#include "net/net_conn.h"
#include "notify/mail_block.h"
#include "notify/run_templates.h"
#include "notify/sjis_to_jis.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/recipient_list.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

void CMainDlg::SmtpStep(const std::string& reply, int step) {
  char clientName[80] = {};  // empty when the host name cannot be had
  platform::gethostname(clientName, sizeof clientName);
  AppendLog(reply);
  const int code = CNetConn::GetReplyCode(reply);
  const int n = g_nItemIndex;
  if (step == 1) {  // the greeting
    if (code != 2) return FailSmtpSession();
    g_ServerConn.SendCommand("helo", clientName);
  } else if (step == 2) {  // "helo"
    if (code != 2) return FailSmtpSession();
    g_ServerConn.SendCommand("mail from:", "<" + m_strFtpAccount + ">");
  } else if (step == n + 3) {  // "mail from:", or the "rcpt to:" of recipient n
    if (code != 2) return FailSmtpSession();
    SendSmtpRecipient();
  } else if (step == n + 4) {  // "data"
    if (code != 3) return FailSmtpSession();
    SendSmtpMail();
  } else if (step == n + 5) {  // the end of the mail data
    if (code != 2) return FailSmtpSession();
    g_nItemIndex = 0;
    g_nSmtpStep = STEP_QUIT;  // the normal end
    g_ServerConn.SendCommand("quit", "");
  }
  if (step >= STEP_QUIT) EndSmtpSession();
}

// "rcpt to:" with the address on line g_nItemIndex + 1 of "MAIL.LST", read
// afresh; "data" when the list is done. When the list cannot be read nothing is
// sent, and the time-out ends the session.
void CMainDlg::SendSmtpRecipient() {
  std::string error;
  const std::optional<std::string> address = settings::ReadRecipientAt(g_nItemIndex, &error);
  if (!address) {
    platform::AfxMessageBox(Sjis("宛先リストを開けません。\n") + settings::kRecipientFile + "\n" + error,
                            MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (address->empty()) {
    g_ServerConn.SendCommand("data", "");
    ShowStatus(Sjis("ﾒｰﾙ送信中"));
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
void CMainDlg::SendSmtpMail() {
  const std::string name = MailTextOfKind(*this, g_nNotifyKind);
  std::string error;
  std::optional<std::string> bytes = platform::files::ReadAtMost(name, kTemplateReadLimit, &error);
  if (!bytes) {
    platform::AfxMessageBox(Sjis("メール本文ファイルを開けません。\n") + name + "\n" + error,
                            MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::size_t zero = bytes->find('\0');
  if (zero != std::string::npos) bytes->resize(zero);
  g_ServerConn.SendData(BuildMailBlock(g_strMailTo, SjisToJis(ExpandTemplate(*bytes))), 0);
}
