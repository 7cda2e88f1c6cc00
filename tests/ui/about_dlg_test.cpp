// The version dialog shows the version line and the sockets description.
#include "ui/about_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "net/wsa_data.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "support/cut_texts.h"

namespace {

TEST(AboutDlg, ShowsTheVersionLineAndTheLibraryDescription) {
  ASSERT_EQ(platform::WSAStartup(0x0202, &g_WsaData), 0);
  ASSERT_STRNE(g_WsaData.szDescription, "");
  CAboutDlg dlg;
  dlg.Create();
  EXPECT_EQ(dlg.GetWindowText(), platform::text::Sjis("ﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_EQ(dlg.GetDlgItem(1041).GetText(), platform::text::Sjis("TAVEK Version 0.9β7"));
  EXPECT_EQ(dlg.GetDlgItem(1035).GetText(), g_WsaData.szDescription);

  const std::string dir = std::string(TAVEK_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(dlg.SaveScreenshot(dir + "/version_dialog.png"));
  EXPECT_EQ(QImage(QString::fromStdString(dir + "/version_dialog.png")).width(), dlg.DluToPixelX(210));
  platform::WSACleanup();
}

TEST(AboutDlg, NoTextIsCut) {
  CAboutDlg dlg;
  dlg.Create();
  EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1041).widget()->window()), std::vector<std::string>{});
}

}  // namespace
