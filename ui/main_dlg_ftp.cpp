// The FTP session's start and end: the server's lookup or connection, the
// time-out, and the hand-over to the mail session or the end of the run.
#include <algorithm>
#include <climits>

#include "common/messages.h"
#include "common/run_state.h"
#include "net/net_conn.h"
#include "notify/server_address.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

// The time-out in milliseconds; a setting too large for the timer waits as long
// as the timer can.
UINT TimeoutMs() {
  const long long ms = static_cast<long long>(std::max(g_nTimeoutSec, 0)) * 1000;
  return static_cast<UINT>(std::min<long long>(ms, INT_MAX));
}

}  // namespace

void CMainDlg::StartFtpSession() {
  g_bFtpActive = 1;
  SetTimer(TIMER_TRANSFER_TIMEOUT, TimeoutMs());
  ShowStatus(Sjis("FTP接続中"));
  const ServerAddress server = SplitServerAddress(m_strFtpServer, kFtpPort);
  m_nServerPort = server.port;
  g_hLookupFtp = g_ServerConn.Lookup(server.host);
  if (g_hLookupFtp == 0) {
    AppendLog("Starting FTP Connection.\r\n");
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
