#include "app/notify_app.h"

#include "platform/app_name.h"
#include "platform/instance.h"
#include "platform/types.h"
#include "ui/main_dlg.h"

int CNotifyApp::InitInstance() {
  const std::string name = platform::ApplicationName();
  platform::SingleInstance instance(name);
  if (!instance.Acquire()) {
    // Another instance runs: ask it to come to the front and end, silently.
    instance.ActivateRunning();
    return FALSE;
  }

  CMainDlg dlg;
  m_pMainWnd = &dlg;
  dlg.SetMainWindow();
  instance.Listen([&dlg, name] {
    // Only the window that carries the instance mark answers.
    if (dlg.GetProp(name) == 0) return;
    // A window hidden in the notification area stays hidden.
    if (dlg.IsWindowVisible()) {
      if (dlg.IsIconic()) dlg.ShowWindow(SW_RESTORE);
      dlg.SetForegroundWindow();
    }
    platform::BringLastActivePopupToFront();
  });
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
