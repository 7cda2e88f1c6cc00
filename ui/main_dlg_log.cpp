// The log (edit 1021) and the status line (static 1048).
#include <ctime>

#include "ui/main_dlg.h"

void CMainDlg::AppendLog(std::string_view text) {
  m_strLog += text;
  platform::Control log = GetDlgItem(1021);
  log.SetText(m_strLog);
  log.ScrollToEnd();  // the newest lines stay in view
}

std::string CMainDlg::GetTimeSuffix() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, " (%H:%M)", &local);
  return buf;
}

void CMainDlg::ShowStatus(std::string_view word) { GetDlgItem(1048).SetText(std::string(word) + GetTimeSuffix()); }

void CMainDlg::ClearStatus() { GetDlgItem(1048).SetText(""); }
