// The advanced dialog's address-change group: the check box that turns
// publishing on an address change on, and the interval at which a public
// address (which announces no change) is checked, in whole minutes.
#include <string>

#include "platform/text.h"
#include "platform/translate.h"
#include "settings/keys.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"

using platform::text::Tr;

namespace {

// The minutes of a text of decimal digits within 1 .. a day; 0 otherwise.
int IntervalMinutes(const std::string& text) {
  if (text.empty() || text.size() > 4) return 0;
  int minutes = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    minutes = minutes * 10 + (c - '0');
  }
  return minutes <= settings::kMaxChangeIntervalMin ? minutes : 0;
}

}  // namespace

void CAdvancedDlg::ExchangeChangeGroup(platform::DataExchange& dx) {
  DDX_Check(dx, IDC_ADV_CHANGE_CHECK, m_bChangeCheck);
  DDX_Text(dx, IDC_ADV_CHANGE_INTERVAL, m_strChangeInterval);
}

// The interval only counts while the check box is on.
void CAdvancedDlg::OnChangeCheck() {
  const bool on = GetDlgItem(IDC_ADV_CHANGE_CHECK).GetCheck() == 1;
  GetDlgItem(IDC_ADV_CHANGE_INTERVAL).Enable(on);
  GetDlgItem(IDC_ADV_CHANGE_LABEL).Enable(on);
}

// Checked only while it counts; a stored value that is out of range stays
// while the check box is off.
bool CAdvancedDlg::ChangeGroupValid() {
  if (m_bChangeCheck == 0 || IntervalMinutes(m_strChangeInterval) != 0) return true;
  return Refuse(Tr("確認間隔は 1 から 1440 までの分数で入力してください。"), IDC_ADV_CHANGE_INTERVAL);
}

void CAdvancedDlg::ApplyChangeGroup(MainSettings& s) const {
  s.m_bChangeCheck = m_bChangeCheck;
  if (const int minutes = IntervalMinutes(m_strChangeInterval); minutes != 0) s.m_nChangeInterval = minutes;
}
