// The log (edit 1021) and the status line (static 1048).
#include <cstdio>

#include "notify/run/transfer_run.h"
#include "platform/clock.h"

#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/window_messages.h"

// While a reply is handled, and while the FTP or the mail session holds the
// server connection, the edit and the status line are updated every
// kLogFlushMs, not at each line: the window's painting then never stands
// between a server's reply and the next command.
bool CMainDlg::ShowsLater() const { return m_nReplyDepth > 0 || m_run->ConnectionInUse(); }

void CMainDlg::AppendLog(std::string_view text) {
  m_settings.m_strLog += text;
  SessionLogAppend(text);
  if (ShowsLater()) {
    ArmLogFlush();
    m_strLogPending += text;
    return;
  }
  FlushLog();
  platform::Control log = GetDlgItem(IDC_LOG);
  log.AppendText(text);
  log.ScrollToEnd();  // the newest lines stay in view
  LogWindowFlush();
}

// The first text to wait starts the timer; later ones do not push it back.
void CMainDlg::ArmLogFlush() {
  if (m_strLogPending.empty() && !m_strStatusPending) SetTimer(TIMER_LOG_FLUSH, kLogFlushMs);
}

void CMainDlg::FlushLog() {
  if (!m_strStatusPending && m_strLogPending.empty()) return;
  KillTimer(TIMER_LOG_FLUSH);
  if (m_strStatusPending) {
    GetDlgItem(IDC_STATUS).SetText(*m_strStatusPending);
    m_strStatusPending.reset();
  }
  if (m_strLogPending.empty()) return;
  platform::Control log = GetDlgItem(IDC_LOG);
  log.AppendText(m_strLogPending);
  log.ScrollToEnd();
  m_strLogPending.clear();
  LogWindowFlush();
}

std::string CMainDlg::GetTimeSuffix() {
  const platform::ClockReading now = platform::Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, " (%02d:%02d)", now.Hour(), now.Minute());
  return buf;
}

void CMainDlg::ShowStatus(std::string_view word) {
  std::string text = std::string(word) + GetTimeSuffix();
  if (ShowsLater()) {
    ArmLogFlush();
    m_strStatusPending = std::move(text);
    return;
  }
  m_strStatusPending.reset();
  GetDlgItem(IDC_STATUS).SetText(text);
}

void CMainDlg::ClearStatus() {
  m_strStatusPending.reset();
  GetDlgItem(IDC_STATUS).SetText("");
}
