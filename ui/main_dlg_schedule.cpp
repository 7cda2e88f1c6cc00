// The minute tick and the scheduled-program dialog.
#include "ui/main_dlg.h"

void CMainDlg::OnMinuteTick() {
  UpdateData(TRUE);
  RefreshAddressList();
}

void CMainDlg::OnAppListDialog() {}
