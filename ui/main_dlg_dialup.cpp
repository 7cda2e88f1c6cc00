// Dial-up control: button 1037 and the popup's dial and hang-up, the dial's
// progress, and the start notification that waits for the dial.
#include <string>

#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "platform/remote_access.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"

using platform::text::Tr;

int g_bRasConnected = 0;

namespace {

// A start notification whose dial failed ends as a failed run. Called before
// the dial-up shows its word, which the status line then keeps.
void FailWaitingStart(CMainDlg& dlg, const std::string& reason) {
  if (!dlg.Run().WaitsForDial()) return;
  dlg.Run().DialFailed(reason);
  dlg.GetDlgItem(IDC_TRANSFER).Enable(true);
}

// A hang-up ends the start notification that waits for the dial as the user's
// cancel does.
void CancelWaitingStart(CMainDlg& dlg) {
  if (!dlg.Run().WaitsForDial()) return;
  dlg.GetDlgItem(IDC_TRANSFER).Enable(true);
  dlg.CancelRun();
}

void StartWaitingStart(CMainDlg& dlg) {
  if (!dlg.Run().WaitsForDial()) return;
  dlg.GetDlgItem(IDC_TRANSFER).Enable(true);
  dlg.RunTransfer();
}

}  // namespace

// A dial begins with a reading of the phonebook and the active connections off
// the GUI thread, and counts as a dial in progress meanwhile (button 1037
// disabled, the popup offering the hang-up). A hang-up is shown at once; the
// connection is looked up and taken down when the reading arrives.
void CMainDlg::ToggleDialup() {
  UpdateData(TRUE);
  ClearStatus();
  platform::Control button = GetDlgItem(IDC_DIAL);
  const unsigned press = ++m_nDialupPress;

  if (g_bRasConnected == 0) {
    button.SetText(Tr("RAS切断"));
    button.Enable(false);
    g_bRasConnected = 1;
    CDialup::ReadPhonebook(this, [this, press] {
      if (press == m_nDialupPress) DialChosenEntry();
    });
    return;
  }

  // A hang-up while the dial is in progress (the popup's command) ends that dial
  // and its reports: the button must not stay disabled.
  g_Dialup.EndReports();
  g_bRasConnected = 0;
  button.Enable(true);
  button.SetText(Tr("RAS接続"));
  ShowStatus(Tr("切断"));
  CancelWaitingStart(*this);
  CDialup::ReadPhonebook(this, [entry = m_settings.m_strRasEntry] {
    CDialup active;
    if (FindActiveConnection(active, entry)) {
      active.HangUp();
      g_Dialup.m_hConn = 0;
    }
  });
}

void CMainDlg::DialChosenEntry() {
  platform::Control button = GetDlgItem(IDC_DIAL);
  ShowDialupFault();  // a dial asked for shows why it cannot be made
  ReadChosenEntry();  // the list is filled by now, even for a dial asked for before
  const auto notDialled = [&](const std::string& word, const std::string& reason) {
    g_bRasConnected = 0;
    button.Enable(true);
    button.SetText(Tr("RAS接続"));
    FailWaitingStart(*this, reason);
    ShowStatus(word);
  };

  const bool noEntry = m_settings.m_strRasEntry == Tr("ありません");
  if (noEntry || m_settings.m_strRasEntry == Tr("エラー")) {
    if (!noEntry) LogDialupFault();
    notDialled(noEntry ? Tr("接続先未設定") : Tr("エラー"),
               noEntry ? "no dial-up entry is set up" : "the dial-up entries cannot be read");
    return;
  }
  CDialup active;
  if (FindActiveConnection(active, m_settings.m_strRasEntry)) {
    ShowStatus(Tr("使用中"));
    button.Enable(true);
    StartWaitingStart(*this);
    return;
  }
  ShowStatus(Tr("ダイアル中"));
  if (g_Dialup.Dial(m_settings.m_strRasEntry, this) == 1) return;  // the outcome arrives through OnDialEvent
  notDialled(Tr("ダイアル失敗"), platform::RasGetErrorString(g_Dialup.m_nLastError));
}

void CMainDlg::OnDialEvent(WPARAM state, LPARAM error) {
  platform::Control button = GetDlgItem(IDC_DIAL);
  if (state == platform::RASCS_StartAuthentication) ShowStatus(Tr("認証中"));
  if (state == platform::RASCS_Authenticated) ShowStatus(Tr("ログオン中"));
  if (state == platform::RASCS_LogonNetwork) ShowStatus(Tr("ログオン済"));
  if (error != 0) {
    button.Enable(true);
    FailWaitingStart(*this, platform::RasGetErrorString(static_cast<UINT>(error)));
    ShowStatus(Tr("接続エラー"));
    button.SetText(Tr("RAS接続"));
    g_bRasConnected = 0;
    g_Dialup.HangUp();
    RefreshAddressList();
  }
  if (state == platform::RASCS_Disconnected) {
    button.Enable(true);
    // A start still waiting: the line went down before it connected.
    if (Run().WaitsForDial()) {
      FailWaitingStart(*this, "the line went down before it connected");
      ShowStatus(Tr("接続エラー"));
    }
    RefreshAddressList();
  }
  if (state == platform::RASCS_Connected) {
    RefreshAddressList();
    OnAddressesChanged();  // a source that nothing announces is asked now
    ShowStatus(Tr("接続成功"));
    button.Enable(true);
    StartWaitingStart(*this);
  }
}
