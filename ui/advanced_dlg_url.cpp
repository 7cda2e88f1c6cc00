// The advanced settings' URL update group: the option "URL更新" and the editor
// of "UPDATE.LST" (list 1111, edit 1112, Add 1113, Del 1114), which keeps the
// list and the file in step as the main window's recipient list does. An entry
// is checked before it is added; the list shows each entry's kind, the entry
// with its passwords, tokens and secrets replaced by "***", and the last
// result that UPDATE.STA keeps for it. Any change of the list or of the option
// releases the entries held back after a refusal.
#include <cstdint>
#include <cstdio>
#include <optional>

#include "notify/update/update_entry.h"
#include "notify/update/update_url.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "settings/update_holds.h"
#include "settings/update_list.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"
#include "ui/shown_list.h"

using namespace platform;
using platform::text::Tr;

namespace {

void ReportListError(const std::string& error) {
  AfxMessageBox(Tr("UPDATE.LST を開けません: ") + error, MB_OK | MB_ICONEXCLAMATION);
}

// "01/02 18:05" of local seconds since 1970 (days to a civil date as in
// Howard Hinnant's days_from_civil, backwards).
std::string DateAndTime(std::int64_t seconds) {
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int minutes = static_cast<int>((seconds - days * 86400) / 60);
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  char text[48];
  std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", month, day, minutes / 60, minutes % 60);
  return text;
}

// The entry as the list shows it: its kind and last result first, so that the
// narrow list shows them, then the entry masked. A failure's text is cut to
// kFailureShown characters there.
constexpr std::size_t kFailureShown = 40;

std::string ShownEntry(const std::string& entry, const settings::UpdateResultNote* last = nullptr) {
  UpdateEntryError why = UpdateEntryError::None;
  const std::optional<UpdateEntry> parsed = ParseUpdateEntry(entry, &why);
  std::string shown = std::string("[") + (parsed ? UpdateKindName(parsed->kind) : "?");
  if (last != nullptr) {
    shown += " | " + DateAndTime(last->when) + " " + last->state;
    if (last->state == "failed" && !last->text.empty()) {
      shown += ": " + (last->text.size() > kFailureShown ? last->text.substr(0, kFailureShown) + "..." : last->text);
    }
  }
  return shown + "] " + MaskedEntry(entry);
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
  const settings::UpdateHolds state = settings::UpdateHolds::Load();
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto last = state.Results().find(static_cast<int>(i));
    list.InsertString(-1, ShownEntry((*entries)[i], last == state.Results().end() ? nullptr : &last->second));
  }
}

void CAdvancedDlg::OnUrlCheck() {
  const bool on = GetDlgItem(IDC_ADV_URL_CHECK).GetCheck() == 1;
  for (int id : {IDC_ADV_URL_LIST, IDC_ADV_URL_EDIT, IDC_ADV_URL_ADD, IDC_ADV_URL_DELETE, IDC_ADV_URL_TEST}) {
    GetDlgItem(id).Enable(on);
  }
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

