// The advanced settings' URL update group: the option "URL更新" and the editor
// of "UPDATE.LST" (list 1111, edit 1112, Add 1113, Del 1114), which keeps the
// list and the file in step as the main window's recipient list does. An entry
// is checked before it is added; the list shows each URL with its password
// replaced by "***". Any change of the list or of the option releases the
// entries held back after a refusal.
#include "notify/update/update_entry.h"
#include "notify/update/update_url.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/update_holds.h"
#include "settings/update_list.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"
#include "ui/shown_list.h"

using namespace platform;
using platform::text::Sjis;

namespace {

void ReportListError(const std::string& error) {
  AfxMessageBox(Sjis("UPDATE.LST を開けません: ") + error, MB_OK | MB_ICONEXCLAMATION);
}

// The entry as the list shows it: the URL (its first field) masked.
std::string ShownEntry(const std::string& entry) {
  const std::size_t blank = entry.find_first_of(" \t");
  if (blank == std::string::npos) return MaskedUrl(entry);
  return MaskedUrl(entry.substr(0, blank)) + entry.substr(blank);
}

}  // namespace

void CAdvancedDlg::FillUpdateList() {
  std::string error;
  const auto entries = settings::ReadUpdateList(&error);
  if (!entries) {
    ReportListError(error);
    return;
  }
  Control list = GetDlgItem(IDC_ADV_URL_LIST);
  for (const std::string& entry : *entries) list.InsertString(-1, ShownEntry(entry));
}

void CAdvancedDlg::OnUrlCheck() {
  const bool on = GetDlgItem(IDC_ADV_URL_CHECK).GetCheck() == 1;
  for (int id : {IDC_ADV_URL_LIST, IDC_ADV_URL_EDIT, IDC_ADV_URL_ADD, IDC_ADV_URL_DELETE}) GetDlgItem(id).Enable(on);
}

void CAdvancedDlg::OnAddUpdateEntry() {
  UpdateData(TRUE);
  if (m_strUpdateEntry.empty()) return;
  UpdateEntryError why = UpdateEntryError::None;
  if (!ParseUpdateEntry(m_strUpdateEntry, &why)) {
    // The text stays in the edit, to be put right.
    Refuse(UpdateEntryErrorMessage(why), IDC_ADV_URL_EDIT);
    return;
  }
  std::string error;
  if (!settings::AppendUpdateEntry(m_strUpdateEntry, &error)) {
    ReportListError(error);
    return;
  }
  settings::ClearUpdateHolds();
  GetDlgItem(IDC_ADV_URL_LIST).InsertString(-1, ShownEntry(m_strUpdateEntry));
  m_strUpdateEntry.clear();
  GetDlgItem(IDC_ADV_URL_EDIT).SetText("");
}

void CAdvancedDlg::OnDeleteUpdateEntry() {
  Control list = GetDlgItem(IDC_ADV_URL_LIST);
  const int selected = list.GetCurSel();
  if (selected < 0) return;
  std::string error;
  std::vector<std::string> listed;
  if (!settings::DeleteUpdateEntry(selected, &error, &listed)) {
    ReportListError(error);
    return;
  }
  settings::ClearUpdateHolds();
  list.DeleteString(selected);
  for (std::string& entry : listed) entry = ShownEntry(entry);
  ui::ShowEntries(list, listed);  // what the deletion brought within the read limit
}

void CAdvancedDlg::ApplyUrlOption() {
  if (m_settings.m_bUrl != m_bUrl) settings::ClearUpdateHolds();
  m_settings.m_bUrl = m_bUrl;
}
