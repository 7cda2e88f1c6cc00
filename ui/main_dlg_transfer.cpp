// The transfer run: button 1018, the run's start, result and cancel.
#include "common/run_state.h"
#include "ui/main_dlg.h"

void CMainDlg::OnTransferButton() {
  if (g_bTransferBusy == 0) {
    RunTransfer();
  } else {
    CancelRun();
  }
}

void CMainDlg::RunTransfer() {}
void CMainDlg::CancelRun() {}
void CMainDlg::ShowRunResult() {}
void CMainDlg::FinishRun() {}
void CMainDlg::OnFtpHostResolved() {}
void CMainDlg::OnSmtpHostResolved() {}
void CMainDlg::OnSocketEvent() {}
