#include "app/notify_app.h"

#include "platform/types.h"
#include "ui/main_dlg.h"

int CNotifyApp::InitInstance() {
  CMainDlg dlg;
  dlg.DoModal();
  return FALSE;
}
