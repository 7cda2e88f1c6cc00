#include "app/notify_app.h"

#include "app/resident_transfer.h"
#include "platform/files.h"

#include "platform/app_name.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "platform/instance.h"
#include "platform/session_end.h"
#include "platform/translate.h"
#include "platform/tray.h"
#include "platform/types.h"
#include "settings/settings_io.h"
#include "ui/main_dlg.h"

int CNotifyApp::InitInstance() {
  const std::string name = platform::ApplicationName();
  if (m_strSettingsDirectory.empty()) m_strSettingsDirectory = platform::files::GetCurrentDirectoryNative();
  platform::SingleInstance instance(name, m_strSettingsDirectory);
  if (!instance.Acquire()) {
    // Another instance runs: ask it to come to the front and end, silently.
    instance.ActivateRunning();
    return FALSE;
  }

  // A first start on this machine: the settings file that the program will
  // write is a new user's, with the defaults that suit one.
  const bool newSettingsFile = !settings::SettingsFileExists();
  CMainDlg dlg;
  if (newSettingsFile) settings::ApplyNewFileDefaults(dlg.m_settings);
  platform::text::UseLanguage(platform::text::LanguageOfSetting(dlg.m_settings.m_nLanguage));
  m_pMainWnd = &dlg;
  dlg.SetMainWindow();
  ResidentTransfer transfers(dlg);
  instance.Listen([&dlg, name] { ActivateFromSecondStart(dlg, name); },
                  [&transfers](const std::string& request, std::shared_ptr<platform::InstanceReply> reply) {
                    transfers.OnRequest(request, std::move(reply));
                  });
  // The desktop session ending (SIGTERM, SIGHUP, the session manager's quit) ends
  // the program as the popup's 終了 does, then closes whatever dialog is open;
  // the session manager's commit before the end saves the settings.
  platform::SessionEndWatch sessionEnd(
      [&dlg] {
        dlg.EndForSessionEnd();
        platform::QuitAllLoops();
      },
      [&dlg] { dlg.SaveSettings(); });
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

void ActivateFromSecondStart(CMainDlg& dlg, const std::string& name) {
  // Only the window that carries the instance mark answers.
  if (dlg.GetProp(name) == 0) return;
  // A window hidden in the notification area stays hidden; but on a desktop
  // without a notification area there is no icon to bring it back, so the
  // second start shows it as the icon's double-click would.
  if (dlg.IsWindowVisible()) {
    if (dlg.IsIconic()) dlg.ShowWindow(SW_RESTORE);
    dlg.SetForegroundWindow();
  } else if (!platform::TrayAvailable()) {
    dlg.SendMessage(WM_TRAY_NOTIFY, 1, WM_LBUTTONDBLCLK);
  }
  // A dialog or message box that the window has open comes to the front.
  platform::BringLastActivePopupToFront();
}
