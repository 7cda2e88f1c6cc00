#include "ui/main_dlg.h"

#include "platform/text.h"
#include "settings/globals.h"
#include "settings/settings_io.h"

using platform::DDX_CBString;
using platform::DDX_Check;
using platform::DDX_LBString;
using platform::DDX_Text;
using platform::text::Sjis;

CMainDlg::CMainDlg() : platform::Dialog(IDD) {
  settings::LoadSettings(*this);
}

void CMainDlg::DoDataExchange(platform::DataExchange& dx) {
  DDX_Check(dx, 1000, m_bFtp);
  DDX_Check(dx, 1001, m_bMail);
  DDX_Text(dx, 1008, m_strFtpAccount);
  DDX_Text(dx, 1006, m_strRecipient);
  DDX_Text(dx, 1009, m_strFtpPassword);
  DDX_Text(dx, 1007, m_strFtpServer);
  DDX_LBString(dx, 1003, m_strRecipientSel);
  DDX_Check(dx, 1016, m_bTasktray);
  DDX_Check(dx, 1013, m_bTimer);
  DDX_Text(dx, 1019, m_strStartHour);
  DDX_Text(dx, 1010, m_strStartHtml);
  DDX_Text(dx, 1020, m_strStartMinute);
  DDX_Text(dx, 1015, m_strFtpDir);
  DDX_Text(dx, 1017, m_strStartText);
  DDX_Text(dx, 1021, m_strLog);
  DDX_Text(dx, 1022, m_strSmtpServer);
  DDX_Text(dx, 1014, m_strEndHtml);
  DDX_Text(dx, 1024, m_strEndMinute);
  DDX_Text(dx, 1026, m_strEndText);
  DDX_Text(dx, 1023, m_strEndHour);
  DDX_CBString(dx, 1036, m_strAddress);
  DDX_CBString(dx, 1045, m_strRasEntry);
  DDX_Check(dx, 1046, m_bRasTimer);
}

bool CMainDlg::OnInitDialog() {
  platform::Dialog::OnInitDialog();
  SetIcon(m_hIcon);
  GetDlgItem(1040).SetText(Sjis(g_bSettingsShown ? "設定非表示" : "設定表示"));
  return true;
}

// Enter does nothing: the window stays open.
void CMainDlg::OnOK() {}

void CMainDlg::OnCancel() {
  SaveSettings();
  EndDialog(IDCANCEL);
}

void CMainDlg::SaveSettings() {
  UpdateData(TRUE);
  if (!IsIconic()) g_rcMain = GetWindowRect();
  settings::WriteSettings(*this);
}
