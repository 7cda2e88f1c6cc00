// The mail session: its start and its steps (still empty: no mail is sent yet).
#include "ui/main_dlg.h"

void CMainDlg::StartSmtpSession() {}

void CMainDlg::SmtpStep(const std::string&, int) {}
