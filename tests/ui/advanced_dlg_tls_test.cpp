// The advanced settings' CA File: shown and stored as the setting, a file that
// cannot be read refused by OK with its full path, and the main window's OK of
// the dialog hands the file to every TLS connection.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/text.h"
#include "platform/tls_trust.h"
#include "support/dialog_controls.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/advanced_dlg.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

void Click(platform::Dialog& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }

TEST(AdvancedDlgTls, TheCaFileIsShownCheckedAndStored) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("home-ca.pem"), "-----BEGIN CERTIFICATE-----\n");
  MainSettings s;
  s.m_strCaFile = "missing-ca.pem";
  CAdvancedDlg dlg(s);
  std::string refusal;
  const int result = tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(dlg.GetDlgItem(1160).GetText(), "missing-ca.pem");
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_tls.png")));
    tests::AnswerNextMessageBox(refusal);
    Click(dlg, 1);  // refused: the file is not there
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.GetDlgItem(1160).SetText("home-ca.pem");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(refusal.rfind("信頼する認証局のファイルを読めません。\n" + cwd.file("missing-ca.pem") + "\n", 0), 0u) << refusal;
  EXPECT_EQ(s.m_strCaFile, "home-ca.pem");
}

TEST(AdvancedDlgTls, TheMainWindowHandsTheCaFileToTheTlsConnections) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nCA File=start-ca.pem\r\n");
  tests::WriteFile(cwd.file("start-ca.pem"), "x");
  tests::WriteFile(cwd.file("later-ca.pem"), "x");
  unsetenv("TAVEK_TLS_CA_FILE");
  CMainDlg main;
  main.Create();
  EXPECT_EQ(platform::tls::ExtraCaFiles(), std::vector<std::string>{cwd.file("start-ca.pem")});
  tests::WhenModal<QWidget>([](QWidget* w) {
    auto* edit = tests::ControlById<QLineEdit>(w, CAdvancedDlg::IDD, 1160);
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("later-ca.pem"));
    tests::ClickButton(w, CAdvancedDlg::IDD, 1);
  });
  Click(main, 1054);
  EXPECT_EQ(main.m_settings.m_strCaFile, "later-ca.pem");
  EXPECT_EQ(platform::tls::ExtraCaFiles(), std::vector<std::string>{cwd.file("later-ca.pem")});
  platform::tls::SetCaFileSetting("");
}

}  // namespace
