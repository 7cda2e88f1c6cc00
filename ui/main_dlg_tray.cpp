// The notification-area icon, its popup menu, the show/hide double-click and
// the result icons.
#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "platform/menu.h"
#include "platform/tray.h"
#include "res/menu_template.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/window_layout.h"
#include "ui/window_messages.h"

namespace {
constexpr UINT kTrayIconId = 1;
constexpr int kSuccessIcon = 143;
constexpr int kFailureIcon = 146;
constexpr int kTrayMenu = 136;
constexpr std::size_t kTipLineLimit = 120;  // bytes of a reason in the tip

// A line cut to kTipLineLimit bytes at a Shift-JIS character's start, "..." after a cut.
std::string TipLine(const std::string& line) {
  if (line.size() <= kTipLineLimit) return line;
  std::size_t i = 0;
  while (i < line.size()) {
    const auto b = static_cast<unsigned char>(line[i]);
    const std::size_t size = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    if (i + size > kTipLineLimit - 3) break;
    i += size;
  }
  return line.substr(0, i) + "...";
}
}  // namespace

void CMainDlg::AddTrayIcon(int iconId) {
  platform::TrayAddIcon(*this, kTrayIconId, WM_TRAY_NOTIFY, iconId, TrayTipText());
}

std::string CMainDlg::TrayTipText() const {
  std::string tip = "TAVEK";
  if (!m_strTrayAddress.empty()) tip += "\n" + m_strTrayAddress;
  if (!m_strTrayResult.empty()) tip += "\n" + m_strTrayResult;
  if (!m_strTrayReason.empty()) tip += "\n" + m_strTrayReason;
  return tip;
}

void CMainDlg::UpdateTrayTip() {
  if (m_settings.m_bTasktray != 0) platform::TraySetTip(*this, kTrayIconId, TrayTipText());
}

void CMainDlg::ShowTrayMessage(const std::string& text) {
  if (m_settings.m_bTasktray != 0) platform::TrayShowMessage(*this, kTrayIconId, "TAVEK", text);
}

void CMainDlg::DeleteTrayIcon() { platform::TrayDeleteIcon(*this, kTrayIconId); }

void CMainDlg::ShowTrayResult(bool success) {
  // The status line holds the result word with its time by now.
  FlushLog();
  m_strTrayResult = GetDlgItem(IDC_STATUS).GetText();
  // A failure says why, as the log does, without the log being opened.
  m_strTrayReason = success ? std::string() : TipLine(FailureReason(m_settings.m_strLog));
  if (m_settings.m_bTasktray == 0) return;
  DeleteTrayIcon();
  AddTrayIcon(success ? kSuccessIcon : kFailureIcon);
  SetTimer(TIMER_TRAY_RESULT, kTrayResultMs);
  if (!success) ShowTrayMessage(m_strTrayReason.empty() ? m_strTrayResult : m_strTrayResult + "\n" + m_strTrayReason);
}

void CMainDlg::OnTrayResultTimer() {
  KillTimer(TIMER_TRAY_RESULT);
  if (m_settings.m_bTasktray != 0) {
    DeleteTrayIcon();
    AddTrayIcon(m_hIcon);
  }
}

void CMainDlg::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    if (g_wpMain.showCmd == SW_HIDE) {
      g_wpMain.showCmd = SW_SHOWNORMAL;
      SetWindowPlacement(g_wpMain);
      SetForegroundWindow();
    } else {
      HideToTray();
    }
  } else if (mouseMessage == WM_RBUTTONUP) {
    ShowPopupMenu();
  }
}

void CMainDlg::ShowPopupMenu() {
  SetForegroundWindow();
  platform::PopupMenu menu(kTrayMenu);
  if (!m_run->TransferBusy()) menu.RemoveMenu(ID_MENU_CANCEL);
  if (m_run->TransferBusy()) menu.RemoveMenu(ID_MENU_TRANSFER);
  // 手動転送 as button 1018 offers it: only when something is set up to send.
  if (!SetUpToSend(m_settings)) menu.RemoveMenu(ID_MENU_TRANSFER);
  if (g_bRasConnected == 0) menu.RemoveMenu(ID_MENU_HANGUP);
  if (g_bRasConnected == 1) menu.RemoveMenu(ID_MENU_DIAL);
  menu.TrackPopupMenu(platform::GetCursorPos(), *this);
  PostMessage(WM_NULL, 0, 0);
}
