// The option check boxes: the controls each one enables, and the
// notification-area icon.
#include <initializer_list>

#include "notify/run/transfer_run.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/tray.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"

namespace {

void EnableGroup(CMainDlg& dlg, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) dlg.GetDlgItem(id).Enable(enable);
}

}  // namespace

void CMainDlg::OnMailCheck() {
  UpdateData(TRUE);
  EnableGroup(*this,
              {IDC_SMTP_SERVER, IDC_RECIPIENT_LIST, IDC_RECIPIENT_EDIT, IDC_ADD_RECIPIENT, IDC_START_TEXT,
               IDC_END_TEXT, IDC_DELETE_RECIPIENT, IDC_BROWSE_START_TEXT, IDC_BROWSE_END_TEXT},
              m_settings.m_bMail == 1);
  UpdateTransferButton();
}

void CMainDlg::OnFtpCheck() {
  UpdateData(TRUE);
  EnableGroup(*this,
              {IDC_FTP_SERVER, IDC_FTP_ACCOUNT, IDC_FTP_PASSWORD, IDC_FTP_DIR, IDC_START_HTML, IDC_END_HTML,
               IDC_BROWSE_START_HTML, IDC_BROWSE_END_HTML},
              m_settings.m_bFtp == 1);
  UpdateTransferButton();
}

void CMainDlg::UpdateTransferButton() {
  // While a run is in progress button 1018 is its cancel button and stays as it is.
  if (!m_run->TransferBusy()) GetDlgItem(IDC_TRANSFER).Enable(SetUpToSend(m_settings));
}

void CMainDlg::OnTimerCheck() {
  UpdateData(TRUE);
  EnableGroup(*this, {IDC_START_HOUR, IDC_START_MINUTE, IDC_END_HOUR, IDC_END_MINUTE}, m_settings.m_bTimer == 1);
}

void CMainDlg::OnTasktrayCheck() {
  UpdateData(TRUE);
  if (m_settings.m_bTasktray == 1) {
    AddTrayIcon(m_hIcon);
    // Said once: the option stays on, and the icon appears should a
    // notification area turn up later.
    if (!platform::TrayAvailable() && !m_bNoTrayLogged) {
      m_bNoTrayLogged = true;
      AppendLog(std::string(
          "No notification area on this desktop: the tray icon cannot be shown, "
          "so closing the window ends the program, saving its settings, as ") + platform::text::Tr("終了") + " does.\r\n");
    }
  } else {
    DeleteTrayIcon();
  }
}

void CMainDlg::OnReadControls() { UpdateData(TRUE); }
