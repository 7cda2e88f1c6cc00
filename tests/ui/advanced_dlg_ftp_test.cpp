// The advanced settings dialog's FTP group: what it shows, what its OK puts
// into the main window's members and what it refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "platform/text.h"
#include "support/cut_texts.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/advanced_dlg.h"

using platform::text::Sjis;

namespace {

// Fills the FTP controls from a MainSettings, changes them while the dialog is modal and checks
// what OK, Cancel or a refusal leaves in those members. Control 1080 is the passive mode box, 1081
// the encryption list and 1082 the certificate fingerprint. This helper reaches push buttons only,
// 1 for OK and 2 for Cancel; the check box is clicked through its own cast.
void Click(CAdvancedDlg& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }
QComboBox* Security(CAdvancedDlg& dlg) { return qobject_cast<QComboBox*>(dlg.GetDlgItem(1081).widget()); }

// 4 digits and 60 zeros make the 64 hexadecimal digits of a SHA-256 value; the colons do not
// count.
const std::string kFingerprint = "AB:CD:" + std::string(60, '0');

TEST(AdvancedDlgFtp, ShowsTheFtpSettingsAndOkPutsThemBack) {
  MainSettings s;
  s.m_bFtpPassive = 1;
  s.m_nFtpSecurity = 2;
  s.m_strFtpCertificate = kFingerprint;
  CAdvancedDlg dlg(s);
  tests::RunModalDialog(dlg, [&] {
    QComboBox* security = Security(dlg);
    ASSERT_NE(security, nullptr);
    ASSERT_EQ(security->count(), 3);
    EXPECT_EQ(security->itemText(0), QStringLiteral("なし"));
    EXPECT_EQ(security->itemText(1), QStringLiteral("FTPS (AUTH TLS)"));
    EXPECT_EQ(security->itemText(2), QStringLiteral("FTPS (暗黙のTLS)"));
    EXPECT_EQ(security->currentIndex(), 2);
    EXPECT_EQ(dlg.GetDlgItem(1080).GetText(), Sjis("パッシブモード"));
    EXPECT_EQ(dlg.GetDlgItem(1080).GetCheck(), 1);
    EXPECT_EQ(dlg.GetDlgItem(1082).GetText(), kFingerprint);

    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_ftp.png")));
    EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1).widget()->window()), std::vector<std::string>{});

    qobject_cast<QCheckBox*>(dlg.GetDlgItem(1080).widget())->click();
    security->setCurrentIndex(1);
    dlg.GetDlgItem(1082).SetText("");
    Click(dlg, 1);
  });
  // Each of the three values was changed from what the dialog started with (1 to 0, 2 to 1, a
  // fingerprint to empty), so a member that OK missed would show.
  EXPECT_EQ(s.m_bFtpPassive, 0);
  EXPECT_EQ(s.m_nFtpSecurity, 1);
  EXPECT_EQ(s.m_strFtpCertificate, "");

  // A settings file without the keys: active mode, no encryption; Cancel keeps it.
  MainSettings off;
  CAdvancedDlg dlgOff(off);
  tests::RunModalDialog(dlgOff, [&] {
    EXPECT_EQ(dlgOff.GetDlgItem(1080).GetCheck(), 0);
    EXPECT_EQ(Security(dlgOff)->currentIndex(), 0);
    EXPECT_EQ(dlgOff.GetDlgItem(1082).GetText(), "");
    qobject_cast<QCheckBox*>(dlgOff.GetDlgItem(1080).widget())->click();
    Click(dlgOff, 2);
  });
  // The box had been clicked on before Cancel, so 0 means the click was dropped.
  EXPECT_EQ(off.m_bFtpPassive, 0);
}

TEST(AdvancedDlgFtp, OkRefusesAFingerprintOfTheWrongFormAndStays) {
  MainSettings s;
  s.m_nFtpSecurity = 1;
  CAdvancedDlg dlg(s);
  std::string message;
  const int result = tests::RunModalDialog(dlg, [&] {
    // All 40 characters are valid hexadecimal digits, which leaves the length as the only reason
    // to refuse.
    dlg.GetDlgItem(1082).SetText(std::string(40, 'a'));  // SHA-1's length
    tests::AnswerNextMessageBox(message);
    Click(dlg, 1);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetDlgItem(1082).GetText(), std::string(40, 'a'));
    // The refused OK did not close the dialog, so this click is what ends the modal run.
    Click(dlg, 2);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(message.rfind("FTPの証明書のフィンガープリントは、SHA-256 の 16 進数 64 桁", 0), 0u) << message;
  EXPECT_EQ(s.m_strFtpCertificate, "");
}

}  // namespace
