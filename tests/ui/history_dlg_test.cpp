// The history window drawn from a fixed HISTORY.CSV: the bands' lengths follow
// the times, success and failure marks are told apart, hovering tells the
// detail, the table holds the period's rows newest first, the periods, the
// export, and the message of an empty history. Screenshots of both.
#include "ui/history_dlg.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <cmath>

#include "notify/history/history_csv.h"
#include "platform/files.h"
#include "res/menu_template.h"
#include "ui/main_dlg.h"
#include "platform/text.h"
#include "platform/time_zone.h"
#include "platform/timeline.h"
#include "platform/translate.h"
#include "support/fake_clock.h"
#include "support/modal.h"
#include "support/temp_dir.h"

namespace {

using platform::text::Sjis;

// A time hours before the fake clock's now, as the file writes it.
std::string Before(const tests::FakeClock& clock, double hours) {
  const std::int64_t local = clock.reading().localSeconds - static_cast<std::int64_t>(hours * 3600);
  return HistoryTime(local, platform::UtcOffsetSeconds(local));
}

int Width(const RECT& r) { return r.right - r.left; }

TEST(HistoryDlg, TheDayIsDrawnFromTheFileWithBandsAsLongAsTheAddressesHeld) {
  tests::FakeClock clock(18, 0);
  tests::CurrentDirectory cwd;
  std::string csv = kHistoryHeader;
  for (const HistoryRow& row : std::vector<HistoryRow>{
           {Before(clock, 40), "start", "192.0.2.1", "", "転送成功"},  // two days ago: the week shows it
           {Before(clock, 20), "change", "192.0.2.7", "", "192.0.2.1"},
           {Before(clock, 19.9), "change-run", "192.0.2.7", "", "転送成功"},
           {Before(clock, 8), "change", "198.51.100.4", "", "192.0.2.7"},
           {Before(clock, 7.9), "change-run", "198.51.100.4", "", "FTP異常終了"},
           {Before(clock, 7.8), "update", "198.51.100.4", "", "failed (401 badauth): https://dyn.example/u?token=***"},
           {Before(clock, 6), "change", "198.51.100.4", "2001:db8::4", ""},
           {Before(clock, 2), "manual", "198.51.100.4", "2001:db8::4", "転送成功"},
           {Before(clock, 1.9), "update", "198.51.100.4", "2001:db8::4", "updated: https://dyn.example/u?token=***"},
       }) {
    csv += HistoryLine(row);
  }
  tests::WriteFile(cwd.file("HISTORY.CSV"), csv);

  CHistoryDlg dlg;
  tests::RunModalDialog(dlg, [&] {
    platform::Control timeline = dlg.GetDlgItem(1132);
    // Bands: 192.0.2.1 (cut at the day's start), 192.0.2.7 for 12 hours,
    // 198.51.100.4 for the last 8 hours, and the IPv6 address for 6.
    const RECT first = platform::TimelineBandRect(timeline, 0);
    const RECT seven = platform::TimelineBandRect(timeline, 1);
    const RECT four = platform::TimelineBandRect(timeline, 2);
    const RECT six = platform::TimelineBandRect(timeline, 3);
    ASSERT_GT(Width(four), 50);
    EXPECT_NEAR(static_cast<double>(Width(seven)) / Width(four), 12.0 / 8.0, 0.05);
    EXPECT_NEAR(static_cast<double>(Width(six)) / Width(four), 6.0 / 8.0, 0.05);
    EXPECT_NEAR(static_cast<double>(Width(first)) / Width(four), 4.0 / 8.0, 0.05);
    EXPECT_EQ(seven.right, four.left) << "the next address begins where the last one ended";
    EXPECT_LT(four.bottom, six.top) << "IPv6 has its own row below";
    EXPECT_EQ(platform::TimelineTipAt(timeline, (four.left + four.right) / 2, (four.top + four.bottom) / 2)
                  .rfind("198.51.100.4\n", 0),
              0u);
    EXPECT_NE(platform::TimelineTipAt(timeline, (four.left + four.right) / 2, (four.top + four.bottom) / 2).find(Sjis("（現在）")),
              std::string::npos);

    // Marks of the day (the start two days ago is not one): the runs on their
    // row, the updates on theirs, each where its time is.
    const RECT succeeded = platform::TimelineMarkRect(timeline, 0);
    const RECT failed = platform::TimelineMarkRect(timeline, 1);
    const RECT refused = platform::TimelineMarkRect(timeline, 2);
    const std::string tip = platform::TimelineTipAt(timeline, (failed.left + failed.right) / 2, (failed.top + failed.bottom) / 2);
    EXPECT_NE(tip.find("change-run\n" + Sjis("FTP異常終了")), std::string::npos) << tip;
    EXPECT_EQ(succeeded.top, failed.top);
    EXPECT_GT(refused.top, failed.top);
    EXPECT_NEAR((failed.left + failed.right) / 2.0, four.left + Width(four) * 0.1 / 8.0, 1.5) << "7.9 hours ago";
    EXPECT_EQ(platform::TimelineTipAt(timeline, four.left + 2, 1), "") << "no tip where nothing is drawn";

    platform::Control table = dlg.GetDlgItem(1134);
    ASSERT_EQ(table.GetItemCount(), 8);
    EXPECT_EQ(table.GetItemText(0, 1), "update") << "newest first";
    EXPECT_EQ(table.GetItemText(7, 1), "change");
    EXPECT_EQ(table.GetItemText(7, 4), "192.0.2.1");
    EXPECT_EQ(dlg.GetDlgItem(1133).GetText(), Sjis("8 件"));
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("history_dialog.png")));

    dlg.ShowPeriod(CHistoryDlg::kWeek);
    EXPECT_EQ(table.GetItemCount(), 9);
    EXPECT_EQ(table.GetItemText(8, 1), "start");
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("history_dialog_week.png")));

    // The export: the file as it is.
    tests::WhenModal<QFileDialog>([&](QFileDialog* files) {
      files->setDirectory(QString::fromStdString(cwd.path()));
      files->selectFile("export.csv");
      files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
    });
    qobject_cast<QPushButton*>(dlg.GetDlgItem(1135).widget())->click();
    EXPECT_EQ(tests::ReadFile(cwd.file("export.csv")), csv);
    EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), cwd.path()) << "the settings' directory stays current";
    dlg.EndDialog(IDCANCEL);
  });
}

TEST(HistoryDlg, AnEmptyHistorySaysSo) {
  tests::CurrentDirectory cwd;
  CHistoryDlg dlg;
  tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(dlg.GetDlgItem(1133).GetText(),
              Sjis("履歴はまだありません。アドレスの変化と転送の結果がここに記録されます。"));
    EXPECT_EQ(dlg.GetDlgItem(1134).GetItemCount(), 0);
    EXPECT_FALSE(dlg.GetDlgItem(1135).IsEnabled());
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("history_dialog_empty.png")));
    dlg.EndDialog(IDCANCEL);
  });
}

// In English the stored result words (the sources' Japanese) are shown in
// English; other details as they stand.
TEST(HistoryDlg, TheResultWordsAreShownInTheLanguageInUse) {
  tests::FakeClock clock(18, 0);
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("HISTORY.CSV"),
                   std::string(kHistoryHeader) +
                       HistoryLine({Before(clock, 2), "manual", "192.0.2.7", "", "FTP異常終了"}) +
                       HistoryLine({Before(clock, 1), "update", "192.0.2.7", "", "updated: https://dyn.example/u"}));
  platform::text::UseLanguage(platform::text::Language::English);
  {
    CHistoryDlg dlg;
    tests::RunModalDialog(dlg, [&] {
      platform::Control table = dlg.GetDlgItem(1134);
      ASSERT_EQ(table.GetItemCount(), 2);
      EXPECT_EQ(table.GetItemText(1, 4), "FTP failed");
      EXPECT_EQ(table.GetItemText(0, 4), "updated: https://dyn.example/u");
      dlg.EndDialog(IDCANCEL);
    });
  }
  platform::text::UseLanguage(platform::text::Language::Japanese);
}

// The window opens from the main window's button and from the tray menu.
TEST(HistoryDlg, OpensFromTheButtonAndTheMenu) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  int opened = 0;
  const auto closeHistory = [&opened](QWidget* w) {
    if (w->windowTitle() == QString::fromUtf8("履歴")) ++opened;
    w->close();
  };
  tests::WhenModal<QWidget>(closeHistory);
  qobject_cast<QPushButton*>(dlg.GetDlgItem(1124).widget())->click();
  tests::WhenModal<QWidget>(closeHistory);
  dlg.SendMessage(WM_COMMAND, ID_MENU_HISTORY, 0);
  EXPECT_EQ(opened, 2);
}

}  // namespace
