// The FTP session's start and end: the server's lookup or connection, the
// time-out, and the hand-over to the mail session or the end of the run.
#include "common/messages.h"
#include "common/run_state.h"
#include "net/net_conn.h"
#include "notify/server_address.h"
#include "notify/transfer_timeout.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

void CMainDlg::StartFtpSession() {
  g_bFtpActive = 1;
  SetTimer(TIMER_TRANSFER_TIMEOUT, TransferTimeoutMs(g_nTimeoutSec));
  ShowStatus(Sjis("FTP接続中"));
  OpenServerSession(m_strFtpServer, kFtpPort, g_hLookupFtp, "Starting FTP Connection.\r\n");
}

void CMainDlg::OpenServerSession(const std::string& setting, int defaultPort, std::uint32_t& handle,
                                 const char* startLine) {
  const ServerAddress server = SplitServerAddress(setting, defaultPort);
  m_nServerPort = server.port;
  handle = g_ServerConn.Lookup(server.host);
  if (handle == 0) {
    AppendLog(startLine);
    g_ServerConn.Connect(server.host, server.port);
  }
}

// A refused step: "quit", whose reply ends the session.
void CMainDlg::FailFtpSession() {
  g_nResultFlags |= RESULT_FTP_FAILED;
  g_nFtpStep = STEP_QUIT;
  g_ServerConn.SendCommand("quit", "");
}

void CMainDlg::EndFtpSession() {
  g_ServerConn.Close(1);
  g_nItemIndex = 0;
  g_nFtpStep = 0;
  g_bFtpActive = 0;
  KillTimer(TIMER_TRANSFER_TIMEOUT);
  if (MailFollows()) {
    StartSmtpSession();
  } else {
    FinishRun();
  }
}
