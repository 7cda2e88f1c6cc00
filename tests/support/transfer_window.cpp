#include "support/transfer_window.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/modal.h"
#include "ui/window_messages.h"

namespace tests {
TransferWindow::TransferWindow() {
  dlg.Create();
  EXPECT_TRUE(WaitFor([&] { return dlg.GetDlgItem(1036).GetCount() > 0; })) << "no own address";
}

TransferWindow::~TransferWindow() {
  // Whatever the run left open is closed and the run state is idle again.
  dlg.Run().Abandon();
  platform::CancelSocketsFor(&dlg);
  platform::CancelLookupsFor(&dlg);
  g_nTimeoutSec = 60;
}

void TransferWindow::SetText(int id, const std::string& text) { dlg.GetDlgItem(id).SetText(text); }

void TransferWindow::SetCheck(int id, int check) {
  dlg.GetDlgItem(id).SetCheck(check);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED), 0);
}

void TransferWindow::SetFtp(const std::string& server, const std::string& html, const std::string& account,
                            const std::string& password, const std::string& dir) {
  SetCheck(1000, 1);
  SetText(1007, server);
  SetText(1008, account);
  SetText(1009, password);
  SetText(1015, dir);
  SetText(1010, html);
}

void TransferWindow::SetMail(const std::string& server, const std::string& text) {
  SetCheck(1001, 1);
  SetText(1022, server);
  SetText(1017, text);
  if (!text.empty() && !std::filesystem::exists(cwd.file(text))) WriteFile(cwd.file(text), "text\r\n");
}

void TransferWindow::PressTransfer() { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1018, BN_CLICKED), 0); }

bool TransferWindow::WaitUntilIdle(int timeoutMs) {
  return WaitFor([this] { return !dlg.Run().TransferBusy(); }, timeoutMs);
}

std::string TransferWindow::Status() const {
  std::string text = platform::text::ToUtf8(dlg.GetDlgItem(1048).GetText());
  // " (HH:MM)"
  if (text.size() >= 8 && text.compare(text.size() - 8, 2, " (") == 0 && text.back() == ')') {
    text.resize(text.size() - 8);
  }
  return text;
}

std::string TransferWindow::ButtonText() const { return platform::text::ToUtf8(dlg.GetDlgItem(1018).GetText()); }

}  // namespace tests
