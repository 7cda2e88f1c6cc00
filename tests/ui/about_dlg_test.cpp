// The version dialog shows the version line and the sockets description.
#include "ui/about_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "net/wsa_data.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "support/cut_texts.h"
#include "support/temp_dir.h"

namespace {

TEST(AboutDlg, ShowsTheVersionLineAndTheLibraryDescription) {
  ASSERT_EQ(StartSocketsService(), 0);
  ASSERT_STRNE(g_WsaData.szDescription, "");
  CAboutDlg dlg;
  dlg.Create();
  EXPECT_EQ(dlg.GetWindowText(), platform::text::Sjis("ﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_EQ(dlg.GetDlgItem(1041).GetText(), platform::text::Sjis("TAVEK Version 0.9β7"));
  EXPECT_EQ(dlg.GetDlgItem(1035).GetText(), g_WsaData.szDescription);
  // Every label in Japanese, as the program's other windows.
  std::vector<std::string> labels;
  for (const QLabel* label : dlg.GetDlgItem(1041).widget()->window()->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) labels.push_back(label->text().toStdString());
  }
  EXPECT_NE(std::find(labels.begin(), labels.end(), "ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝ"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "Library version"), labels.end());

  const std::string png = tests::ScreenshotPath("version_dialog.png");
  ASSERT_TRUE(dlg.SaveScreenshot(png));
  EXPECT_EQ(QImage(QString::fromStdString(png)).width(), dlg.DluToPixelX(210));
  platform::WSACleanup();
}

TEST(AboutDlg, NoTextIsCut) {
  CAboutDlg dlg;
  dlg.Create();
  EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1041).widget()->window()), std::vector<std::string>{});
}

}  // namespace
