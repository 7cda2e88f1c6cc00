// Dial-up control: button 1037 and the popup's dial and hang-up, the dial's
// progress, and the start notification that waits for the dial.
#include <string>

#include "dialup/dialup.h"
#include "notify/transfer_run.h"
#include "platform/remote_access.h"
#include "platform/text.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

constexpr int kDialButton = 1037;
constexpr int kTransferButton = 1018;

// A start notification that waits for the dial stays started without running.
void ReleaseWaitingStart(CMainDlg& dlg) {
  if (g_bDialForTransfer != 1) return;
  dlg.GetDlgItem(kTransferButton).Enable(true);
  g_bDialForTransfer = 0;
}

void StartWaitingStart(CMainDlg& dlg) {
  if (g_bDialForTransfer != 1) return;
  dlg.GetDlgItem(kTransferButton).Enable(true);
  dlg.RunTransfer();
  g_bDialForTransfer = 0;
}

}  // namespace

void CMainDlg::ToggleDialup() {
  UpdateData(TRUE);
  ClearStatus();
  platform::Control button = GetDlgItem(kDialButton);

  if (g_bRasConnected == 0) {
    button.SetText(Sjis("RAS切断"));
    const bool noEntry = m_strRasEntry == Sjis("ありません");
    if (noEntry || m_strRasEntry == Sjis("エラー")) {
      ShowStatus(noEntry ? Sjis("接続先未設定") : Sjis("エラー"));
      if (!noEntry) LogDialupFault();
      button.SetText(Sjis("RAS接続"));
      ReleaseWaitingStart(*this);
      return;
    }
    CDialup active;
    if (FindActiveConnection(active, m_strRasEntry)) {
      ShowStatus(Sjis("使用中"));
      button.SetText(Sjis("RAS切断"));
      g_bRasConnected = 1;
      StartWaitingStart(*this);
      return;
    }
    ShowStatus(Sjis("ダイアル中"));
    if (g_Dialup.Dial(m_strRasEntry, this) == 1) {
      button.Enable(false);
      button.SetText(Sjis("RAS切断"));
      g_bRasConnected = 1;
      return;
    }
    ShowStatus(Sjis("ダイアル失敗"));
    button.SetText(Sjis("RAS接続"));
    ReleaseWaitingStart(*this);
    return;
  }

  CDialup active;
  if (FindActiveConnection(active, m_strRasEntry)) {
    active.HangUp();
    g_Dialup.m_hConn = 0;
  }
  g_bRasConnected = 0;
  // A hang-up while the dial is in progress (the popup's command) ends that dial
  // and its reports: the button must not stay disabled.
  button.Enable(true);
  button.SetText(Sjis("RAS接続"));
  ShowStatus(Sjis("切断"));
}

void CMainDlg::OnDialEvent(WPARAM state, LPARAM error) {
  platform::Control button = GetDlgItem(kDialButton);
  if (state == platform::RASCS_StartAuthentication) ShowStatus(Sjis("認証中"));
  if (state == platform::RASCS_Authenticated) ShowStatus(Sjis("ログオン中"));
  if (state == platform::RASCS_LogonNetwork) ShowStatus(Sjis("ログオン済"));
  if (error != 0) {
    button.Enable(true);
    ReleaseWaitingStart(*this);
    ShowStatus(Sjis("接続エラー"));
    button.SetText(Sjis("RAS接続"));
    g_bRasConnected = 0;
    g_Dialup.HangUp();
    RefreshAddressList();
  }
  if (state == platform::RASCS_Disconnected) {
    button.Enable(true);
    RefreshAddressList();
  }
  if (state == platform::RASCS_Connected) {
    RefreshAddressList();
    ShowStatus(Sjis("接続成功"));
    button.Enable(true);
    StartWaitingStart(*this);
  }
}
