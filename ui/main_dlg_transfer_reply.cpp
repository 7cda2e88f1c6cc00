// The server's side of the control connection: WM_SOCKET_EVENT gathers what
// arrives into g_strReply, and each complete reply goes to the running
// session's step.
#include "common/run_state.h"
#include "net/net_conn.h"
#include "notify/reply_reader.h"
#include "platform/sockets.h"
#include "ui/main_dlg.h"

void CMainDlg::OnSocketEvent() {
  if (g_bFtpActive == 0 && g_bSmtpActive == 0) return;  // the data stays unread
  g_strReply += g_ServerConn.Receive(g_ServerConn.m_sockCtrl);
  if (platform::WSAIsBlocking()) {
    // A step waits for its data connection or its upload: the reply is handed
    // over when that step has returned, so that the steps keep their order. A
    // reply other than a preliminary one means that the server will not take
    // part in the wait any more, which then ends.
    if (IsReplyComplete(g_strReply) && CNetConn::GetReplyCode(g_strReply) != 1) platform::WSACancelBlockingCall();
    return;
  }
  HandOverReplies();
}

void CMainDlg::HandOverReplies() {
  // A reply is read only after everything sent before it has gone out (the mail
  // block may still be on its way); FD_WRITE brings the hand-over back then.
  if (platform::HasUnsentData(g_ServerConn.m_sockCtrl)) return;
  while ((g_bFtpActive != 0 || g_bSmtpActive != 0) && IsReplyComplete(g_strReply)) {
    // Taken out before the step runs: what arrives during the step is the next reply.
    const std::string reply = std::move(g_strReply);
    g_strReply.clear();
    if (g_bFtpActive != 0) {
      FtpStep(reply, ++g_nFtpStep);
    } else {
      SmtpStep(reply, ++g_nSmtpStep);
    }
  }
}
