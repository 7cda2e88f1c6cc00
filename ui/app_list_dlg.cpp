#include "ui/app_list_dlg.h"

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "schedule/program_sections.h"
#include "schedule/window_state.h"
#include "settings/text_fields.h"
#include "ui/app_entry_dlg.h"
#include "ui/control_ids.h"

using namespace platform;
using platform::text::Tr;
using namespace schedule;

namespace {

struct Column {
  const char* heading;
  int width;  // pixels
};
constexpr Column kColumns[] = {
    {"ｱﾌﾟﾘの名前", 100}, {"実行ﾌｧｲﾙ", 250}, {"起動時間", 100},
    {"ﾊﾟﾗﾒｰﾀ", 100},     {"作業ﾃﾞｨﾚｸﾄﾘ", 100}, {"ｳｨﾝﾄﾞｳの状態", 100},
};

// A row of the list: its six columns hold the seven fields, hour and minute
// joined by ":" as typed.
struct Row {
  std::string name, file, hour, minute, param, dir, window;

  static Row FromList(const Control& list, int row) {
    const std::string time = list.GetItemText(row, 2);
    return {list.GetItemText(row, 0), list.GetItemText(row, 1), GetField(time, ':', 1), GetField(time, ':', 2),
            list.GetItemText(row, 3), list.GetItemText(row, 4),
            schedule::StoredWindowState(list.GetItemText(row, 5))};
  }
  static Row FromEntry(const CAppEntryDlg& dlg) {
    return {dlg.m_strName,  dlg.m_strFile,    dlg.m_strHour,  dlg.m_strMinute,
            dlg.m_strParam, dlg.m_strWorkDir, dlg.m_strWindow};
  }
  static Row FromSection(int n) {
    return {ReadProgramKey(n, kKeyName),   ReadProgramKey(n, kKeyFile), ReadProgramKey(n, kKeyHour),
            ReadProgramKey(n, kKeyMinute), ReadProgramKey(n, kKeyParam), ReadProgramKey(n, kKeyDir),
            ReadProgramKey(n, kKeyWindow)};
  }

  // Sets the columns of an existing row.
  void ToList(Control& list, int row) const {
    list.SetItemText(row, 0, name);
    list.SetItemText(row, 1, file);
    list.SetItemText(row, 2, hour + ":" + minute);
    list.SetItemText(row, 3, param);
    list.SetItemText(row, 4, dir);
    list.SetItemText(row, 5, schedule::ShownWindowState(window));
  }
  void ToEntry(CAppEntryDlg& dlg) const {
    dlg.m_strName = name;
    dlg.m_strFile = file;
    dlg.m_strHour = hour;
    dlg.m_strMinute = minute;
    dlg.m_strParam = param;
    dlg.m_strWorkDir = dir;
    dlg.m_strWindow = window;
  }
  // Writes the seven keys of section n in the file's key order.
  void ToSection(int n) const {
    WriteProgramKey(n, kKeyName, name);
    WriteProgramKey(n, kKeyFile, file);
    WriteProgramKey(n, kKeyHour, hour);
    WriteProgramKey(n, kKeyMinute, minute);
    WriteProgramKey(n, kKeyParam, param);
    WriteProgramKey(n, kKeyDir, dir);
    WriteProgramKey(n, kKeyWindow, window);
  }
};

}  // namespace

CAppListDlg::CAppListDlg() : Dialog(IDD) {
  m_strSavedDir = files::GetCurrentDirectoryNative();
  SetMessageMap({
      OnCommand(IDC_LIST_ADD, [this] { OnAdd(); }),
      OnCommand(IDC_LIST_CHANGE, [this] { OnChange(); }),
      OnCommand(IDC_LIST_DELETE, [this] { OnDelete(); }),
      OnNotify(IDC_LIST_VIEW, NM_CLICK, [this] { return OnClickList(); }),
      OnNotify(IDC_LIST_VIEW, NM_DBLCLK, [this] { return OnDblClickList(); }),
  });
}

bool CAppListDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  m_list = GetDlgItem(IDC_LIST_VIEW);
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
    m_list.InsertColumn(c, Tr(kColumns[c].heading), kColumns[c].width);
  }
  // The list ends at the first section without a name.
  for (int n = 1; n <= kMaxPrograms; ++n) {
    const Row row = Row::FromSection(n);
    if (row.name.empty()) break;
    m_list.InsertItem(n - 1, row.name);
    row.ToList(m_list, n - 1);
  }
  return true;
}

bool CAppListDlg::HasSelectedRow() const { return m_nSel >= 0 && m_nSel < m_list.GetItemCount(); }

void CAppListDlg::OnAdd() {
  if (m_list.GetItemCount() >= kMaxPrograms) {
    AfxMessageBox(Tr("これ以上登録できません"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CAppEntryDlg dlg;
  if (dlg.DoModal() != IDOK) return;
  const int row = m_list.GetItemCount();
  const Row entry = Row::FromEntry(dlg);
  m_list.InsertItem(row, entry.name);
  entry.ToList(m_list, row);
}

// After a delete m_nSel may designate no row any more; Change and Delete then do
// nothing, as without a selection.
void CAppListDlg::OnChange() {
  if (!HasSelectedRow()) return;
  CAppEntryDlg dlg;
  Row::FromList(m_list, m_nSel).ToEntry(dlg);
  if (dlg.DoModal() != IDOK) return;
  Row::FromEntry(dlg).ToList(m_list, m_nSel);
}

void CAppListDlg::OnDelete() {
  if (!HasSelectedRow()) return;
  const std::string question = m_list.GetItemText(m_nSel, 0) + Tr(" をリストから削除します。");
  if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // m_nSel stays: it now designates the row that moved up into its place.
  m_list.DeleteItem(m_nSel);
}

LRESULT CAppListDlg::OnClickList() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (m_list.IsItemSelected(row)) m_nSel = row;
  }
  return 0;
}

LRESULT CAppListDlg::OnDblClickList() {
  const Row row = Row::FromList(m_list, m_nSel);
  if (const std::optional<UINT> showCmd = ShowCommandFor(row.window)) {
    ShellExecute(row.file, row.param, row.dir, *showCmd);
  }
  return 0;
}

void CAppListDlg::OnOK() {
  files::SetCurrentDirectoryNative(m_strSavedDir);
  // All ten sections, renumbered in row order; those past the last row get empty keys.
  for (int i = 0; i < kMaxPrograms; ++i) Row::FromList(m_list, i).ToSection(i + 1);
  EndDialog(IDOK);
}

void CAppListDlg::OnCancel() {
  files::SetCurrentDirectoryNative(m_strSavedDir);
  EndDialog(IDCANCEL);
}
