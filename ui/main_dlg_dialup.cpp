// Dial-up control: button 1037 and the dial's progress.
#include "common/run_state.h"
#include "platform/text.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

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
