#include "support/session_rig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/modal.h"

namespace tests {

void RecordingHost::ShowStatus(std::string_view word) { statuses.push_back(platform::text::ToUtf8(word)); }

void RecordingHost::SetTransferButtonText(std::string_view text) { button = platform::text::ToUtf8(text); }

void RecordingHost::ShowFileError(const std::string& text) {
  events.push_back("file error " + platform::text::ToUtf8(text));
}

void RecordingHost::SetTimeoutTimer(unsigned milliseconds) {
  timerWindow_.SetTimer(SessionWindow::kTimeoutTimer, milliseconds);
}

void RecordingHost::KillTimeoutTimer() { timerWindow_.KillTimer(SessionWindow::kTimeoutTimer); }

LRESULT SessionWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (run != nullptr && message == WM_TIMER && wParam == kTimeoutTimer) run->OnTimeout();
  return Window::WindowProc(message, wParam, lParam);
}

SessionRig::SessionRig() {
  window.run = &run;
  settings.m_strAddress = kAddress;
}

SessionRig::~SessionRig() {
  run.Abandon();
  window.run = nullptr;
  g_nTimeoutSec = 60;
}

void SessionRig::SetFtp(const std::string& server, const std::string& html, const std::string& account,
                        const std::string& password, const std::string& dir) {
  settings.m_bFtp = 1;
  settings.m_strFtpServer = server;
  settings.m_strFtpAccount = account;
  settings.m_strFtpPassword = password;
  settings.m_strFtpDir = dir;
  settings.m_strStartHtml = html;
}

void SessionRig::SetMail(const std::string& server, const std::string& text) {
  settings.m_bMail = 1;
  settings.m_strSmtpServer = server;
  settings.m_strStartText = text;
  if (!text.empty() && !std::filesystem::exists(cwd.file(text))) WriteFile(cwd.file(text), "text\r\n");
}

void SessionRig::Start(int kind) {
  run.BeginRun(kind);
  run.RunTransfer(settings);
}

bool SessionRig::WaitUntilIdle(int timeoutMs) {
  return WaitFor([this] { return !run.TransferBusy(); }, timeoutMs);
}

std::string SessionRig::RunWithUpdateList(const std::string& list) {
  if (ReadFile(cwd.file("UPDATE.LST")) != list + "\r\n") WriteFile(cwd.file("UPDATE.LST"), list + "\r\n");
  host.statuses.clear();
  host.log.clear();
  Start();
  EXPECT_TRUE(WaitUntilIdle());
  return host.Status();
}

}  // namespace tests
