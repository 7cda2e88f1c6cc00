// The session's log and its window (ﾛｸﾞ), and the reason of a run's failure
// as the log tells it.
#include <cstdio>
#include <ctime>

#include "platform/translate.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/text_window.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

// The window's first size in pixels: wide enough for a long server reply.
constexpr int kLogWindowWidth = 640;
constexpr int kLogWindowHeight = 420;

bool IsFailureLine(const std::string& line) {
  if (line.find("!!") != std::string::npos) return true;
  return line.size() >= 3 && (line[0] == '4' || line[0] == '5') && line[1] >= '0' && line[1] <= '9' &&
         line[2] >= '0' && line[2] <= '9';
}

}  // namespace

void CMainDlg::SessionLogAppend(std::string_view text) {
  m_strSessionLog += text;
  m_strLogWindowPending += text;
  if (m_strSessionLog.size() <= kSessionLogLimit) return;
  // The oldest lines go, a quarter of the limit at a time, at a line's end.
  std::size_t cut = m_strSessionLog.find('\n', m_strSessionLog.size() - kSessionLogLimit * 3 / 4);
  cut = cut == std::string::npos ? m_strSessionLog.size() : cut + 1;
  m_strSessionLog.erase(0, cut);
  m_strLogWindowPending.clear();
  if (m_logWindow) m_logWindow->SetText(m_strSessionLog);
}

// A run's start: its lines follow a line with the date and time.
void CMainDlg::SessionLogRunStarted() {
  // The local wall time counted as UTC: gmtime gives its date and time.
  const std::time_t seconds = static_cast<std::time_t>(platform::Now().localSeconds);
  std::tm t{};
  gmtime_r(&seconds, &t);
  char line[80];
  std::snprintf(line, sizeof line, "---- %04d/%02d/%02d %02d:%02d:%02d ----\r\n", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  // A line still waiting for the window belongs before the new run's.
  LogWindowFlush();
  if (!m_strSessionLog.empty() && m_strSessionLog.back() != '\n') SessionLogAppend("\r\n");
  SessionLogAppend(line);
  LogWindowFlush();
}

void CMainDlg::LogWindowFlush() {
  if (m_strLogWindowPending.empty()) return;
  if (m_logWindow && m_logWindow->IsVisible()) m_logWindow->AppendText(m_strLogWindowPending);
  m_strLogWindowPending.clear();
}

void CMainDlg::ShowLogWindow() {
  FlushLog();
  if (!m_logWindow) m_logWindow = std::make_unique<platform::TextWindow>(platform::text::Tr("TAVEK ﾛｸﾞ"), kLogWindowWidth, kLogWindowHeight);
  m_strLogWindowPending.clear();
  m_logWindow->SetText(m_strSessionLog);
  m_logWindow->Show();
}

std::string CMainDlg::FailureReason(const std::string& log) {
  std::string reason;
  std::size_t pos = 0;
  while (pos < log.size()) {
    std::size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsFailureLine(line)) reason = line;
    pos = end + 1;
  }
  return reason;
}
