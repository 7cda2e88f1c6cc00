// The log (edit 1021) and the status line (static 1048).
#include <cstdio>

#include "platform/clock.h"

#include "ui/control_ids.h"
#include "ui/main_dlg.h"

void CMainDlg::AppendLog(std::string_view text) {
  m_strLog += text;
  platform::Control log = GetDlgItem(IDC_LOG);
  log.AppendText(text);
  log.ScrollToEnd();  // the newest lines stay in view
}

std::string CMainDlg::GetTimeSuffix() {
  const platform::ClockReading now = platform::Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, " (%02d:%02d)", now.Hour(), now.Minute());
  return buf;
}

void CMainDlg::ShowStatus(std::string_view word) {
  GetDlgItem(IDC_STATUS).SetText(std::string(word) + GetTimeSuffix());
}

void CMainDlg::ClearStatus() { GetDlgItem(IDC_STATUS).SetText(""); }
