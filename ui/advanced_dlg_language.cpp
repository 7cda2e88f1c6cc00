// The advanced dialog's language group: the language of the texts shown, which
// the program takes at its next start (the group's note says so).
#include <iterator>

#include "platform/translate.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"
#include "ui/ddx_index.h"

using platform::text::Tr;

namespace {

// The items of list 1190, in the order of the "Language" values. "English" is
// its own name in every language.
constexpr const char* kLanguageTexts[] = {"自動", "日本語", "English"};

}  // namespace

void CAdvancedDlg::InitLanguageGroup() {
  platform::Control list = GetDlgItem(IDC_ADV_LANGUAGE);
  for (const char* text : kLanguageTexts) list.AddString(Tr(text));
  const int value = m_settings.m_nLanguage;
  m_nLanguage = value >= 0 && value < static_cast<int>(std::size(kLanguageTexts)) ? value : 0;
}

void CAdvancedDlg::ExchangeLanguageGroup(platform::DataExchange& dx) { DDX_CBIndex(dx, IDC_ADV_LANGUAGE, m_nLanguage); }

void CAdvancedDlg::ApplyLanguageGroup(MainSettings& s) const {
  if (m_nLanguage >= 0) s.m_nLanguage = m_nLanguage;
}
