// The main window's placement: the remembered position at start, the compact and
// expanded layouts, and hiding into the notification area.
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/tray.h"
#include "settings/globals.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/window_layout.h"
#include "ui/window_messages.h"

using platform::text::Tr;

WINDOWPLACEMENT g_wpMain;

namespace {

// The outer width of the window as its template builds it: the width of both layouts.
int g_nTemplateWidth = 0;

}  // namespace

bool CMainDlg::IsUsableWindowRect(const RECT& rc) {
  return rc.right - rc.left >= g_nTemplateWidth && rc.bottom - rc.top >= kCompactHeight;
}

bool CMainDlg::RememberWindowRect() {
  // A minimised or unmapped window has no rectangle worth keeping (one not yet
  // mapped can report 1 x 1), nor has one smaller than the compact layout.
  if (IsIconic() || !IsWindowVisible()) return false;
  const RECT rc = GetWindowRect();
  if (!IsUsableWindowRect(rc)) return false;
  m_settings.m_rcMain = rc;
  return true;
}

void CMainDlg::PlaceWindow() {
  g_wpMain = WINDOWPLACEMENT{};
  g_wpMain.flags = WPF_SETMINPOSITION;
  g_wpMain.showCmd = SW_SHOW;
  const RECT built = GetWindowRect();
  g_nTemplateWidth = built.right - built.left;
  // A stored rectangle smaller than the compact layout is no remembered position.
  if (m_settings.m_rcMain.left != 0 && !IsUsableWindowRect(m_settings.m_rcMain)) m_settings.m_rcMain = RECT{};
  if (m_settings.m_rcMain.left == 0) {
    // No remembered position: the template's size, centred, and shown even in
    // notification-area mode. The normal rectangle is filled by the next hide or
    // layout change.
    m_settings.m_bSettingsShown = 1;
    GetDlgItem(IDC_SETTINGS_TOGGLE).SetText(Tr("設定非表示"));
    return;
  }
  // The window has the fixed height of its layout: a rectangle saved while it
  // was maximised or resized by hand gives only its place.
  m_settings.m_rcMain.bottom = m_settings.m_rcMain.top + (m_settings.m_bSettingsShown != 0 ? kExpandedHeight : kCompactHeight);
  g_wpMain.rcNormalPosition = m_settings.m_rcMain;
  GetDlgItem(IDC_SETTINGS_TOGGLE).SetText(Tr(m_settings.m_bSettingsShown != 0 ? "設定非表示" : "設定表示"));
  // Without a notification area there is no icon to bring a hidden window back:
  // it starts shown.
  if (m_settings.m_bTasktray == 1 && platform::TrayAvailable()) {
    g_wpMain.showCmd = SW_SHOWMINIMIZED;
    SetWindowPlacement(g_wpMain);
    PostMessage(WM_START_HIDDEN, 0, 0);
  } else {
    SetWindowPlacement(g_wpMain);
  }
}

void CMainDlg::OnSettingsToggle() {
  m_settings.m_rcMain = GetWindowRect();
  const bool collapse = m_settings.m_bSettingsShown != 0;
  GetDlgItem(IDC_SETTINGS_TOGGLE).SetText(Tr(collapse ? "設定表示" : "設定非表示"));
  for (int d = kLayoutStep; d <= kLayoutTravel; d += kLayoutStep) {
    m_settings.m_rcMain.bottom = m_settings.m_rcMain.top + (collapse ? kExpandedHeight - d : kCompactHeight + d);
    g_wpMain.rcNormalPosition = m_settings.m_rcMain;
    g_wpMain.showCmd = SW_SHOWNORMAL;
    SetWindowPlacement(g_wpMain);
  }
  m_settings.m_bSettingsShown = collapse ? 0 : 1;
}

void CMainDlg::HideToTray() {
  RememberWindowRect();
  // Where no notification area exists the window goes to the taskbar instead,
  // the one place it can be brought back from.
  g_wpMain.showCmd = platform::TrayAvailable() ? SW_HIDE : SW_SHOWMINIMIZED;
  g_wpMain.rcNormalPosition = m_settings.m_rcMain;
  SetWindowPlacement(g_wpMain);
}

void CMainDlg::OnStartHidden() {
  if (!platform::TrayAvailable()) return;
  g_wpMain.showCmd = SW_HIDE;
  SetWindowPlacement(g_wpMain);
}

// A minimised window is drawn by the desktop from the window's icon (set at start);
// there is nothing for the program to paint.
void CMainDlg::OnPaintIconic() {}
