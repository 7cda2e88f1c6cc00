// The option check boxes: the controls each one enables, and the
// notification-area icon.
#include <initializer_list>

#include "notify/transfer_run.h"
#include "platform/tray.h"
#include "ui/main_dlg.h"

namespace {

void EnableGroup(CMainDlg& dlg, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) dlg.GetDlgItem(id).Enable(enable);
}

}  // namespace

void CMainDlg::OnMailCheck() {
  UpdateData(TRUE);
  EnableGroup(*this, {1022, 1003, 1006, 1005, 1017, 1026, 1025}, m_bMail == 1);
  // While a run is in progress 1018 is its cancel button and stays as it is.
  if (g_bTransferBusy == 0) GetDlgItem(1018).Enable(m_bFtp == 1 || m_bMail == 1);
}

void CMainDlg::OnFtpCheck() {
  UpdateData(TRUE);
  EnableGroup(*this, {1007, 1008, 1009, 1015, 1010, 1014}, m_bFtp == 1);
  if (g_bTransferBusy == 0) GetDlgItem(1018).Enable(m_bFtp == 1 || m_bMail == 1);
}

void CMainDlg::OnTimerCheck() {
  UpdateData(TRUE);
  EnableGroup(*this, {1019, 1020, 1023, 1024}, m_bTimer == 1);
}

void CMainDlg::OnTasktrayCheck() {
  UpdateData(TRUE);
  if (m_bTasktray == 1) {
    AddTrayIcon(m_hIcon);
    // Said once: the option stays on, and the icon appears should a
    // notification area turn up later.
    if (!platform::TrayAvailable() && !m_bNoTrayLogged) {
      m_bNoTrayLogged = true;
      AppendLog(
          "No notification area on this desktop: the tray icon cannot be shown, "
          "so the window stays on the taskbar and is minimised instead of hidden.\r\n");
    }
  } else {
    DeleteTrayIcon();
  }
}

void CMainDlg::OnReadControls() { UpdateData(TRUE); }
