// The advanced settings' TLS group: the "CA File" setting, a PEM file of
// certificate authorities that every TLS connection trusts besides the
// system's (for a server of one's own whose certificate a private CA issued).
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"
#include "ui/template_name.h"

using platform::text::Tr;

void CAdvancedDlg::OnBrowseCaFile() {
  const std::string settingsDir = platform::files::GetCurrentDirectory();
  const std::string settingsDirNative = platform::files::GetCurrentDirectoryNative();
  platform::FileDialog dlg("pem", GetDlgItem(IDC_ADV_CA_FILE).GetText(),
                           Tr("証明書 (*.pem;*.crt)|*.pem;*.crt|すべてのﾌｧｲﾙ(*)|*||"));
  const int result = dlg.DoModal();
  platform::files::SetCurrentDirectoryNative(settingsDirNative);
  if (result != IDOK) return;
  GetDlgItem(IDC_ADV_CA_FILE).SetText(NameInSettingsDirectory(settingsDir, dlg.GetPathName()));
}

bool CAdvancedDlg::CheckTlsGroup() {
  if (m_strCaFile.empty()) return true;
  std::string error;
  if (!platform::files::ReadAtMost(m_strCaFile, 1, &error)) {
    return Refuse(Tr("信頼する認証局のファイルを読めません。\n") + platform::files::FullPath(m_strCaFile) + "\n" + error,
                  IDC_ADV_CA_FILE);
  }
  return true;
}

void CAdvancedDlg::ApplyTlsGroup(MainSettings& s) const { s.m_strCaFile = m_strCaFile; }
