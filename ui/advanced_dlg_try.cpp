// The advanced settings' テスト buttons: the FTP group's, the mail group's and
// the URL update group's (for the entry selected in the list) each try that
// step alone in a log window, with the values the dialog holds now (put over
// the main window's settings, nothing saved).
#include "notify/run/test_run.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/tls.h"
#include "platform/translate.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"
#include "ui/test_log_dlg.h"

using namespace platform;
using platform::text::Sjis;
using platform::text::Tr;

MainSettings CAdvancedDlg::TrialSettings() const {
  MainSettings s = m_settings;
  ApplyValues(s);
  return s;
}

void CAdvancedDlg::OnTest(int button) {
  UpdateData(TRUE);
  // The test takes the server connection, which a run holds while it goes.
  if (m_runBusy && m_runBusy()) {
    AfxMessageBox(Tr("転送中はテストできません。転送が終わってからもう一度押してください。"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  TestTarget target = TestTarget::Ftp;
  int entry = 0;
  if (button == IDC_ADV_FTP_TEST) {
    if (!CheckFtpGroup()) return;
  } else if (button == IDC_ADV_MAIL_TEST) {
    target = TestTarget::Mail;
    if (!m_strMailCertificate.empty() && !platform::IsSha256Pin(m_strMailCertificate)) {
      Refuse(Sjis("証明書のフィンガープリントは、SHA-256 の 16 進数 64 桁で入力してください"
                  "（2 桁ごとのコロン区切りも使えます）。"),
             IDC_ADV_MAIL_CERTIFICATE);
      return;
    }
  } else {
    target = TestTarget::Url;
    entry = GetDlgItem(IDC_ADV_URL_LIST).GetCurSel() + 1;
    if (entry < 1) {
      Refuse(Tr("テストする項目をリストで選んでください。"), IDC_ADV_URL_LIST);
      return;
    }
  }
  CTestLogDlg log(target, entry, TrialSettings());
  log.DoModal();
}
