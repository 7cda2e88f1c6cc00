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
}  // namespace

void CMainDlg::AddTrayIcon(int iconId) {
  platform::TrayAddIcon(*this, kTrayIconId, WM_TRAY_NOTIFY, iconId, TrayTipText());
}

std::string CMainDlg::TrayTipText() const {
  std::string tip = "TAVEK";
  if (!m_strTrayAddress.empty()) tip += "\n" + m_strTrayAddress;
  if (!m_strTrayResult.empty()) tip += "\n" + m_strTrayResult;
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
  if (m_settings.m_bTasktray == 0) return;
  DeleteTrayIcon();
  AddTrayIcon(success ? kSuccessIcon : kFailureIcon);
  SetTimer(TIMER_TRAY_RESULT, kTrayResultMs);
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
  if (m_settings.m_bFtp == 0 && m_settings.m_bMail == 0) menu.RemoveMenu(ID_MENU_TRANSFER);
  if (g_bRasConnected == 0) menu.RemoveMenu(ID_MENU_HANGUP);
  if (g_bRasConnected == 1) menu.RemoveMenu(ID_MENU_DIAL);
  menu.TrackPopupMenu(platform::GetCursorPos(), *this);
  PostMessage(WM_NULL, 0, 0);
}
