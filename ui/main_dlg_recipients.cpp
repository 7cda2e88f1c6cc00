// The recipient list 1003 and the file behind it, "MAIL.LST".
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "settings/recipient_list.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/shown_list.h"

namespace {

// A recipient list that cannot be opened or created is said so, with the reason:
// the list and the file would otherwise silently disagree.
void ReportListError(const std::string& error) {
  platform::AfxMessageBox(platform::text::Tr("MAIL.LST を開けません: ") + error, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void CMainDlg::FillRecipientList() {
  std::string error;
  const auto lines = settings::ReadRecipientList(&error);
  if (!lines) {
    ReportListError(error);
    return;
  }
  platform::Control list = GetDlgItem(IDC_RECIPIENT_LIST);
  // Every item goes to the end, so the list keeps the file's order although the
  // list box sorts what is added without a position.
  for (const std::string& line : *lines) list.InsertString(-1, line);
}

void CMainDlg::OnAddRecipient() {
  UpdateData(TRUE);
  if (m_settings.m_strRecipient.empty()) return;
  std::string error;
  if (!settings::AppendRecipient(m_settings.m_strRecipient, &error)) {
    ReportListError(error);
    return;
  }
  GetDlgItem(IDC_RECIPIENT_LIST).InsertString(-1, m_settings.m_strRecipient);
  m_settings.m_strRecipient.clear();
  UpdateData(FALSE);
}

void CMainDlg::OnDeleteRecipient() {
  platform::Control list = GetDlgItem(IDC_RECIPIENT_LIST);
  const int selected = list.GetCurSel();
  std::string error;
  std::vector<std::string> listed;
  if (!settings::DeleteRecipient(selected, &error, &listed)) {
    ReportListError(error);
    return;
  }
  list.DeleteString(selected);
  ui::ShowEntries(list, listed);  // what the deletion brought within the read limit
}
