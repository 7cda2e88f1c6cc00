// The main window's routing: the program's own messages and the popup-menu
// commands first, then the default processing (the message map) for every
// message, handled or not.
#include "dialup/dialup.h"
#include "notify/run/connections.h"
#include "notify/run/transfer_run.h"
#include "platform/clock.h"
#include "res/menu_template.h"
#include "schedule/address_change.h"
#include "schedule/minute_rule.h"
#include "ui/main_dlg.h"
#include "ui/window_messages.h"

LRESULT CMainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TRAY_NOTIFY) {
    OnTrayNotify(lParam);
  } else if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case ID_MENU_EXIT: OnMenuExit(); break;
      case ID_MENU_COPY_IP: OnCopyAddress(); break;
      case ID_MENU_TRANSFER: if (!m_run->TransferBusy()) OnTransferButton(); break;
      case ID_MENU_CANCEL: if (m_run->TransferBusy()) OnTransferButton(); break;
      case ID_MENU_DIAL: if (g_bRasConnected == 0) ToggleDialup(); break;
      case ID_MENU_HANGUP: if (g_bRasConnected == 1) ToggleDialup(); break;
      case ID_MENU_VERSION: OnVersionDialog(); break;
      case ID_MENU_HELP: OnHelp(); break;
      case ID_MENU_LOG: ShowLogWindow(); break;
      default: break;
    }
  } else if (message == WM_START_HIDDEN) {
    OnStartHidden();
  } else if (message == WM_ADDRESS_CHANGED) {
    OnAddressesChanged();
  } else if (message == WM_ADDRESS_RUN_ENDED) {
    OnChangeRunEnded(static_cast<int>(wParam), lParam != 0);
  }

  if (IsOwnNameResolved(message, wParam)) OnLocalHostResolved();

  if (g_Dialup.m_nDialEventMsg != 0 && message == g_Dialup.m_nDialEventMsg) OnDialEvent(wParam, lParam);

  return Dialog::WindowProc(message, wParam, lParam);
}

void CMainDlg::OnTimer(UINT id) {
  switch (id) {
    case TIMER_MINUTE:
      // Re-armed to the clock's next minute, so the ticks follow the clock.
      SetTimer(TIMER_MINUTE, schedule::MsToNextMinute(platform::Now()));
      OnMinuteTick();
      break;
    case TIMER_TRANSFER_TIMEOUT: m_run->OnTimeout(); break;
    case TIMER_TRAY_RESULT: OnTrayResultTimer(); break;
    case TIMER_LOG_FLUSH: FlushLog(); break;
    case TIMER_ADDRESS_DUE: ChangeWatch().OnDueTimer(); break;
    case TIMER_ADDRESS_INTERVAL: OnAddressesChanged(); break;
    default: break;  // not the framework's timer handling either
  }
}
