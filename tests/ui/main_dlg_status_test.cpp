// The status line (static 1048) holds every result word with its time whole.
#include <gtest/gtest.h>

#include <QLabel>

#include <string>

#include "notify/result_flags.h"
#include "notify/run/result_words.h"
#include "platform/text.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

// Shows result words for combined failures in a real main window and measures each, with its time
// suffix, against the width of the status label.
TEST(MainDlgStatus, TheLongestResultWordFitsWithItsTime) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  const int failures[] = {RESULT_FTP_FAILED | RESULT_MAIL_FAILED | RESULT_URL_FAILED,
                          RESULT_FTP_NOT_FOUND | RESULT_SMTP_NOT_FOUND, RESULT_FTP_FAILED | RESULT_MAIL_FAILED};
  auto* label = qobject_cast<QLabel*>(dlg.GetDlgItem(1048).widget());
  // The cast gives null if control 1048 is not a QLabel, and the loop dereferences it.
  ASSERT_NE(label, nullptr);
  for (const int flags : failures) {
    const std::string word = ResultWord(flags);
    ASSERT_FALSE(word.empty());
    dlg.ShowStatus(word);
    const QString shown = label->text();
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(CMainDlg::GetTimeSuffix())));
    // Measured in the label's own font, because text() returns the full string even when the label
    // cuts it off on screen.
    const int needed = label->fontMetrics().horizontalAdvance(shown);
    EXPECT_LE(needed, label->contentsRect().width()) << platform::text::ToUtf8(word);
  }
  // The loop ends on the two-failure word, so the three-failure one is shown again for the
  // screenshot.
  dlg.ShowStatus(ResultWord(RESULT_FTP_FAILED | RESULT_MAIL_FAILED | RESULT_URL_FAILED));
  EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("main_status_longest.png")));
}

}  // namespace
