#include "ui/app_entry_dlg.h"

#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "schedule/time_number.h"
#include "schedule/window_state.h"
#include "ui/control_ids.h"

using namespace platform;
using platform::text::Tr;

CAppEntryDlg::CAppEntryDlg() : Dialog(IDD) {
  SetMessageMap({
      OnCommand(IDC_ENTRY_BROWSE, [this] { OnBrowse(); }),
  });
}

const std::string& CAppEntryDlg::BrowseFilter() {
  static const std::string filter =
      Tr("すべてのﾌｧｲﾙ(*)|*|実行ﾌｧｲﾙ(*.exe)|*.exe|実行ﾌｧｲﾙ(*.com)|*.com|ﾊﾞｯﾁﾌｧｲﾙ(*.bat)|*.bat||");
  return filter;
}

void CAppEntryDlg::DoDataExchange(DataExchange& dx) {
  DDX_Text(dx, IDC_ENTRY_HOUR, m_strHour);
  DDX_Text(dx, IDC_ENTRY_MINUTE, m_strMinute);
  DDX_Text(dx, IDC_ENTRY_FILE, m_strFile);
  DDX_Text(dx, IDC_ENTRY_PARAM, m_strParam);
  DDX_Text(dx, IDC_ENTRY_WORK_DIR, m_strWorkDir);
  DDX_CBString(dx, IDC_ENTRY_WINDOW, m_strWindow);
  DDX_Text(dx, IDC_ENTRY_NAME, m_strName);
}

bool CAppEntryDlg::OnInitDialog() {
  Control states = GetDlgItem(IDC_ENTRY_WINDOW);
  for (const std::string& state : schedule::WindowStateTexts()) states.AddString(schedule::ShownWindowState(state));
  Dialog::OnInitDialog();
  // The item equal to the member; the first one when none is.
  int selected = 0;
  const std::vector<std::string>& texts = schedule::WindowStateTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == m_strWindow) selected = static_cast<int>(i);
  }
  states.SetCurSel(selected);
  return true;
}

void CAppEntryDlg::OnBrowse() {
  FileDialog dlg("", "", BrowseFilter());
  if (dlg.DoModal() != IDOK) return;
  m_strFile = dlg.GetPathName();
  GetDlgItem(IDC_ENTRY_FILE).SetText(m_strFile);
  // The file dialog has made the chosen file's folder the current directory.
  m_strWorkDir = files::GetCurrentDirectory();
  GetDlgItem(IDC_ENTRY_WORK_DIR).SetText(m_strWorkDir);
}

void CAppEntryDlg::OnOK() {
  UpdateData(TRUE);
  m_strWindow = schedule::StoredWindowState(m_strWindow);
  if (m_strName.empty() || m_strFile.empty() || m_strHour.empty() || m_strMinute.empty() || m_strWorkDir.empty()) {
    AfxMessageBox(Tr("未入力項目があります。"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int hour = schedule::TimeNumber(m_strHour);
  const int minute = schedule::TimeNumber(m_strMinute);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    AfxMessageBox(Tr("時間が不正です。"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}
