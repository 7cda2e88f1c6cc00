// The dialogs and the manual that the main window opens.
#include "platform/help.h"
#include "platform/tls_trust.h"
#include "ui/about_dlg.h"
#include "ui/advanced_dlg.h"
#include "ui/history_dlg.h"
#include "ui/main_dlg.h"
#include "ui/sound_dlg.h"

void CMainDlg::OnHelp() { platform::OpenHelp(); }

void CMainDlg::OnSoundDialog() {
  CSoundDlg dlg;
  dlg.DoModal();
}

void CMainDlg::OnVersionDialog() {
  CAboutDlg dlg;
  dlg.DoModal();
}

// The dialog's OK puts the values into the members; they are saved with the
// window's other settings, and the address-change watch follows them at once.
void CMainDlg::OnAdvancedDialog() {
  // A test takes the main window's settings as its controls hold them.
  ReadControlsKeepingAddress();
  CAdvancedDlg dlg(m_settings);
  dlg.m_runBusy = [this] { return m_run->TransferBusy(); };
  if (dlg.DoModal() != IDOK) return;
  UpdateTransferButton();  // "URL更新" may have changed
  platform::tls::SetCaFileSetting(m_settings.m_strCaFile);
  ApplyChangeCheck();
  // The published address may have changed its source.
  if (m_settings.m_nAddressSource == 1) {
    LookUpPublicAddress(false);
  } else {
    m_publicLookup.Cancel();
    ShowPublicAddress({});
  }
}

void CMainDlg::OnHistoryDialog() {
  CHistoryDlg dlg;
  dlg.DoModal();
}
