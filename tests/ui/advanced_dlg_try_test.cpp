// The advanced settings' テスト buttons against the test servers: each tries
// its step with the values the dialog holds now (not saved) and shows the log
// in a small window; nothing is uploaded or mailed, a plain URL goes only
// after a yes, and no test starts while a run holds the connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "platform/text.h"
#include "support/cut_texts.h"
#include "support/ftp_server.h"
#include "support/http_server.h"
#include "support/modal.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"
#include "ui/advanced_dlg.h"

using platform::text::Sjis;

namespace {

void Click(CAdvancedDlg& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }

struct TestWindow {
  std::string log;
  std::string status;
  bool seen = false;
};

// Waits for the test's window, then for the end of its test; keeps what it
// showed, saves its screenshot when named, and closes it with its button.
void WhenTestWindowEnds(TestWindow& seen, const std::string& screenshot = "") {
  tests::WhenModal<QWidget>([&seen, screenshot](QWidget*) {
    QWidget* w = nullptr;
    tests::WaitFor([&] {
      w = QApplication::activeModalWidget();
      return w != nullptr && w->windowTitle() == QString::fromUtf8("テスト");
    }, 10000);
    if (w == nullptr || w->windowTitle() != QString::fromUtf8("テスト")) {
      ADD_FAILURE() << "no test window opened";
      return;
    }
    auto* log = w->findChild<QPlainTextEdit*>();
    auto* button = w->findChild<QPushButton*>();
    tests::WaitFor([&] { return button->text() == QString::fromUtf8("閉じる"); }, 30000);
    seen.seen = true;
    seen.log = log->toPlainText().toStdString();
    for (QLabel* label : w->findChildren<QLabel*>()) seen.status += label->text().toStdString();
    if (!screenshot.empty()) w->grab().save(QString::fromStdString(tests::ScreenshotPath(screenshot)));
    button->click();
  });
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AdvancedDlgTry, TheFtpAndMailButtonsTryTheDialogsValuesWithoutSavingThem) {
  tests::CurrentDirectory cwd;
  tests::FtpServer ftp;
  tests::SmtpServer smtp;
  MainSettings s;
  s.m_strFtpServer = ftp.address();
  s.m_strFtpAccount = "alice";
  s.m_strFtpPassword = "s3cret";
  s.m_strFtpDir = "pub";
  s.m_strSmtpServer = smtp.address();
  CAdvancedDlg dlg(s);
  TestWindow ftpTest, mailTest;
  tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(dlg.GetDlgItem(1151).GetText(), Sjis("テスト"));
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_test_buttons.png")));
    EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1).widget()->window()), std::vector<std::string>{});
    // Passive mode, as the dialog holds it now, goes into the test.
    dlg.GetDlgItem(1080).SetCheck(1);
    WhenTestWindowEnds(mailTest);
    Click(dlg, 1150);
    WhenTestWindowEnds(ftpTest, "test_log_window.png");
    Click(dlg, 1151);
    dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(ftpTest.seen);
  EXPECT_TRUE(Contains(ftpTest.log, "Passive mode, no encryption.")) << ftpTest.log;
  EXPECT_TRUE(Contains(ftpTest.log, "nothing is uploaded")) << ftpTest.log;
  EXPECT_TRUE(Contains(ftpTest.status, "テスト成功")) << ftpTest.status;
  EXPECT_TRUE(ftp.UploadedFiles().empty());
  const auto commands = ftp.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "cwd"), commands.end());
  EXPECT_EQ(s.m_bFtpPassive, 0) << "Cancel: nothing of the test was saved";
  ASSERT_TRUE(mailTest.seen);
  EXPECT_TRUE(Contains(mailTest.log, "no mail is sent")) << mailTest.log << mailTest.status;
  EXPECT_TRUE(smtp.Mails().empty());
}

TEST(AdvancedDlgTry, AUrlEntryIsSentOnlyAfterAYesAndNotWhileARunGoes) {
  tests::CurrentDirectory cwd;
  tests::HttpServer server({"200:good 192.0.2.7"});
  tests::WriteFile(cwd.file("UPDATE.LST"), server.base() + "/nic/update?myip=%IPADDRESS%\r\n");
  MainSettings s;
  s.m_bUrl = 1;
  s.m_strAddress = "192.0.2.7";
  CAdvancedDlg dlg(s);
  bool busy = true;
  dlg.m_runBusy = [&busy] { return busy; };
  TestWindow urlTest;
  std::string refused, asked, noneSelected;
  tests::RunModalDialog(dlg, [&] {
    dlg.GetDlgItem(1111).SetCurSel(0);
    tests::AnswerNextMessageBox(refused);
    Click(dlg, 1152);
    busy = false;
    dlg.GetDlgItem(1111).SetCurSel(-1);
    tests::AnswerNextMessageBox(noneSelected);
    Click(dlg, 1152);
    dlg.GetDlgItem(1111).SetCurSel(0);
    tests::AnswerNextMessageBox(asked);  // OK: send it
    WhenTestWindowEnds(urlTest);
    Click(dlg, 1152);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(noneSelected, "テストする項目をリストで選んでください。");
  EXPECT_TRUE(Contains(refused, "転送中はテストできません")) << refused;
  EXPECT_TRUE(Contains(asked, "送信しますか")) << asked;
  ASSERT_TRUE(urlTest.seen);
  EXPECT_TRUE(Contains(urlTest.log, "URL test: updated.")) << urlTest.log;
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/nic/update?myip=192.0.2.7");
}

}  // namespace

namespace {

// A test goes with the values as OK would save them: the login the boxes
// choose (password, or OAuth 2.0: "Mail Auth" 2) and the OAuth group's
// fields, over the saved settings, which stay as they were.
TEST(AdvancedDlgTry, TheTrialSettingsAreWhatOkWouldSave) {
  tests::CurrentDirectory cwd;
  MainSettings s;
  s.m_strOAuthClientId = "saved-client";
  CAdvancedDlg dlg(s);
  tests::RunModalDialog(dlg, [&] {
    dlg.GetDlgItem(1071).SetCheck(1);
    dlg.UpdateData(true);
    EXPECT_EQ(dlg.TrialSettings().m_bMailAuth, 1);
    dlg.GetDlgItem(1120).SetCheck(1);
    dlg.GetDlgItem(1122).SetText("shown-client");
    dlg.GetDlgItem(1072).SetText("me@example.jp");
    dlg.UpdateData(true);
    const MainSettings trial = dlg.TrialSettings();
    EXPECT_EQ(trial.m_bMailAuth, 2);
    EXPECT_EQ(trial.m_strOAuthClientId, "shown-client");
    EXPECT_EQ(trial.m_strMailAccount, "me@example.jp");
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(s.m_bMailAuth, 0);
  EXPECT_EQ(s.m_strOAuthClientId, "saved-client");
}

}  // namespace
