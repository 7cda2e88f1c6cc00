// The transfer run: button 1018, the run's start with its early endings, and
// the cancel (the user's, or the time-out's).
#include "common/messages.h"
#include "common/run_state.h"
#include "net/net_conn.h"
#include "notify/run_templates.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

constexpr int kTransferButton = 1018;
constexpr int kLog = 1021;

}  // namespace

void CMainDlg::OnTransferButton() {
  if (g_bTransferBusy != 0) {
    CancelRun();
    return;
  }
  UpdateData(TRUE);
  RefreshAddressList();
  GetDlgItem(kTransferButton).SetText(Sjis("転送ｷｬﾝｾﾙ"));
  g_nNotifyKind = 1;
  g_bTransferBusy = 1;
  RunTransfer();
}

void CMainDlg::RunTransfer() {
  if (m_bFtp == 0 && m_bMail == 0) {
    GetDlgItem(kTransferButton).SetText(Sjis("手動転送"));
    g_bTransferBusy = 0;
    return;
  }
  if (m_strAddress == "0.0.0.0" || m_strAddress == "127.0.0.1") {
    GetDlgItem(kTransferButton).SetText(Sjis("手動転送"));
    ShowStatus(Sjis("IPｱﾄﾞﾚｽ不正"));
    g_bTransferBusy = 0;
    return;
  }
  m_strLog.clear();
  GetDlgItem(kLog).SetText(m_strLog);

  const bool html = !HtmlListOfKind(*this, g_nNotifyKind).empty();
  const bool text = !MailTextOfKind(*this, g_nNotifyKind).empty();
  if (m_bFtp != 0 && html) {
    StartFtpSession();  // the mail session, when set up, follows at its end
  } else if (m_bMail != 0 && text) {
    StartSmtpSession();
  } else {
    NoFileEnding();
  }
}

void CMainDlg::NoFileEnding() {
  GetDlgItem(kTransferButton).SetText(Sjis("手動転送"));
  ShowStatus(Sjis("ファイル無"));
  g_bTransferBusy = 0;
}

bool CMainDlg::MailFollows() const { return m_bMail != 0 && !MailTextOfKind(*this, g_nNotifyKind).empty(); }

void CMainDlg::CancelRun() {
  KillTimer(TIMER_TRANSFER_TIMEOUT);
  g_nResultFlags |= RESULT_CANCELLED;
  // The FTP session's wait for its data connection, or its upload, ends here.
  if (platform::WSAIsBlocking()) {
    platform::WSACancelBlockingCall();
    AppendLog("Brockin call canceled!!\r\n");
  }
  g_strReply.clear();
  if (g_bFtpActive != 0) {
    g_ServerConn.Close(1);
    g_nItemIndex = 0;
    g_nFtpStep = 0;
    g_bFtpActive = 0;
    AppendLog("FTP conection canceled!!\r\n");
    if (MailFollows()) {
      StartSmtpSession();  // it arms the time-out afresh
      return;
    }
  }
  if (g_bSmtpActive != 0) {
    g_strMailTo.clear();
    g_ServerConn.Close(0);
    g_nItemIndex = 0;
    g_nSmtpStep = 0;
    g_bSmtpActive = 0;
    AppendLog("SMTP conection canceled!!\r\n");
  }
  FinishRun();
}
