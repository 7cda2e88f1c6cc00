// The mail session's start and end: the server's lookup or connection, the
// time-out, and the end of the run.
#include "common/messages.h"
#include "common/run_state.h"
#include "net/net_conn.h"
#include "notify/server_address.h"
#include "notify/transfer_timeout.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

void CMainDlg::StartSmtpSession() {
  g_bSmtpActive = 1;
  SetTimer(TIMER_TRANSFER_TIMEOUT, TransferTimeoutMs(g_nTimeoutSec));
  ShowStatus(Sjis("SMTP接続中"));
  OpenServerSession(m_strSmtpServer, kSmtpPort, g_hLookupSmtp, "Starting SMTP Connection.\r\n");
}

// A refused step: "quit", whose reply ends the session.
void CMainDlg::FailSmtpSession() {
  g_nSmtpStep = STEP_QUIT;
  g_ServerConn.SendCommand("quit", "");
  g_nResultFlags |= RESULT_MAIL_FAILED;
}

// The reply to "quit", after the normal end or a refusal.
void CMainDlg::EndSmtpSession() {
  g_strMailTo.clear();
  g_ServerConn.Close(0);
  g_nItemIndex = 0;
  g_nSmtpStep = 0;
  g_bSmtpActive = 0;
  KillTimer(TIMER_TRANSFER_TIMEOUT);
  FinishRun();
}
