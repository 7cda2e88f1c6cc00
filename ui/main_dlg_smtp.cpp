// The mail session (filled in by its own issue).
#include "ui/main_dlg.h"

void CMainDlg::StartSmtpSession() {}

void CMainDlg::SmtpStep(const std::string&, int) {}
