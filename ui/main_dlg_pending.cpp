// Operations reached through the main window's routing whose work belongs to the
// transfer run, the dial-up control, the scheduler and the notification-area icon.
// Each does what the pieces built so far allow.
#include "common/messages.h"
#include "common/run_state.h"
#include "platform/text.h"
#include "ui/main_dlg.h"
#include "ui/window_layout.h"

using platform::text::Sjis;

void CMainDlg::OnTransferButton() {
  if (g_bTransferBusy == 0) {
    RunTransfer();
  } else {
    CancelRun();
  }
}

void CMainDlg::RunTransfer() {}
void CMainDlg::CancelRun() {}
void CMainDlg::OnFtpHostResolved() {}
void CMainDlg::OnSmtpHostResolved() {}
void CMainDlg::OnSocketEvent() {}

void CMainDlg::OnMinuteTick() {
  UpdateData(TRUE);
  RefreshAddressList();
}

void CMainDlg::ToggleDialup() {
  UpdateData(TRUE);
  ClearStatus();
  if (g_bRasConnected != 0) return;
  GetDlgItem(1037).SetText(Sjis("RAS切断"));
  const bool noEntry = m_strRasEntry == Sjis("ありません");
  if (noEntry || m_strRasEntry == Sjis("エラー")) {
    ShowStatus(noEntry ? Sjis("接続先未設定") : Sjis("エラー"));
    GetDlgItem(1037).SetText(Sjis("RAS接続"));
    g_bDialForTransfer = 0;
    return;
  }
  GetDlgItem(1037).SetText(Sjis("RAS接続"));
}

void CMainDlg::OnDialEvent(WPARAM, LPARAM) {}


void CMainDlg::OnAppListDialog() {}
