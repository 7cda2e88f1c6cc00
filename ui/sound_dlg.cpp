#include "ui/sound_dlg.h"

#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "settings/keys.h"
#include "ui/control_ids.h"

using namespace platform;

CSoundDlg::CSoundDlg() : Dialog(IDD) {
  m_strSavedDir = files::GetCurrentDirectoryNative();
  m_strGoodSound =
      GetPrivateProfileString(settings::kSoundOption, settings::kTransGood, "", settings::kTextBuffer,
                              settings::kSettingsFile);
  m_strFailSound =
      GetPrivateProfileString(settings::kSoundOption, settings::kTransFail, "", settings::kTextBuffer,
                              settings::kSettingsFile);
  SetMessageMap({
      OnCommand(IDC_SOUND_BROWSE_GOOD, [this] { OnBrowseGood(); }),
      OnCommand(IDC_SOUND_BROWSE_FAIL, [this] { OnBrowseFail(); }),
  });
}

void CSoundDlg::DoDataExchange(DataExchange& dx) {
  DDX_Text(dx, IDC_SOUND_FAIL, m_strFailSound);
  DDX_Text(dx, IDC_SOUND_GOOD, m_strGoodSound);
}

void CSoundDlg::OnBrowseGood() { Browse(m_strGoodSound, IDC_SOUND_GOOD); }
void CSoundDlg::OnBrowseFail() { Browse(m_strFailSound, IDC_SOUND_FAIL); }

// The initial name is the member, not the edit: text typed since the last
// exchange is not offered.
void CSoundDlg::Browse(std::string& member, int editId) {
  FileDialog dlg("wav", member, text::Tr("ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)|*.wav"));
  if (dlg.DoModal() != IDOK) return;
  member = dlg.GetPathName();
  GetDlgItem(editId).SetText(member);
}

// The settings file is addressed relative to the directory current at creation,
// so that is made current again before anything is written.
void CSoundDlg::OnOK() {
  files::SetCurrentDirectoryNative(m_strSavedDir);
  UpdateData(TRUE);
  WritePrivateProfileString(settings::kSoundOption, settings::kTransGood, m_strGoodSound, settings::kSettingsFile);
  WritePrivateProfileString(settings::kSoundOption, settings::kTransFail, m_strFailSound, settings::kSettingsFile);
  EndDialog(IDOK);
}

void CSoundDlg::OnCancel() {
  files::SetCurrentDirectoryNative(m_strSavedDir);
  EndDialog(IDCANCEL);
}
