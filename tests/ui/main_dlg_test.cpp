// The main window built from its template: the loaded settings in the controls,
// every control of the template at its place, and a screenshot for review.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "platform/text.h"
#include "res/dialog_template.h"
#include "settings/globals.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

const std::string kSettings =
    "[FTP Option]\r\n"
    "FTP Check=1\r\n"
    "Server address=ftp.example.jp\r\n"
    "Account=taro\r\n"
    "Password=616365\r\n"
    "Trancefer directory=public_html\r\n"
    "HTML filename=start.html;info.html\r\n"
    "HTML filename2=end.html\r\n"
    "[Mail Option]\r\n"
    "Mail server address=smtp.example.jp\r\n"
    "Mail Check=0\r\n"
    "Mail text filename=start.txt\r\n"
    "[Others Option]\r\n"
    "Timer Check=1\r\n"
    "Time hour=7\r\n"
    "Time minute=05\r\n"
    "[Position etc]\r\n"
    "Setting=1\r\n";

TEST(MainDlg, ShowsTheLoadedSettingsInItsControls) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), kSettings);
  CMainDlg dlg;
  dlg.Create();
  EXPECT_EQ(dlg.GetWindowText(), "TAVEK");
  EXPECT_EQ(dlg.GetDlgItem(1000).GetCheck(), 1);
  EXPECT_EQ(dlg.GetDlgItem(1001).GetCheck(), 0);
  EXPECT_EQ(dlg.GetDlgItem(1013).GetCheck(), 1);
  EXPECT_EQ(dlg.GetDlgItem(1007).GetText(), "ftp.example.jp");
  EXPECT_EQ(dlg.GetDlgItem(1008).GetText(), "taro");
  EXPECT_EQ(dlg.GetDlgItem(1009).GetText(), "abc");
  EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(1009).widget())->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dlg.GetDlgItem(1015).GetText(), "public_html");
  EXPECT_EQ(dlg.GetDlgItem(1010).GetText(), "start.html;info.html");
  EXPECT_EQ(dlg.GetDlgItem(1014).GetText(), "end.html");
  EXPECT_EQ(dlg.GetDlgItem(1022).GetText(), "smtp.example.jp");
  EXPECT_EQ(dlg.GetDlgItem(1017).GetText(), "start.txt");
  EXPECT_EQ(dlg.GetDlgItem(1019).GetText(), "7");
  EXPECT_EQ(dlg.GetDlgItem(1020).GetText(), "05");
  EXPECT_EQ(dlg.GetDlgItem(1040).GetText(), Sjis("設定非表示"));
  EXPECT_EQ(dlg.GetDlgItem(1018).GetText(), Sjis("手動転送"));
  EXPECT_EQ(dlg.GetDlgItem(1048).GetText(), "");
}

TEST(MainDlg, HasEveryControlOfItsTemplateWithItsText) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  const res::DialogTemplate& tpl = res::DialogTemplateById(CMainDlg::IDD);
  int withId = 0;
  for (const res::ControlTemplate& c : tpl.controls) {
    if (c.id == res::kNoId) continue;
    ++withId;
    ASSERT_TRUE(dlg.GetDlgItem(c.id).IsValid()) << c.id;
    const RECT r = dlg.GetDlgItem(c.id).GetRect();
    EXPECT_EQ(r.left, dlg.DluToPixelX(c.x)) << c.id;
    EXPECT_EQ(r.top, dlg.DluToPixelY(c.y)) << c.id;
    if (c.id != 1040 && (c.kind == res::ControlKind::Button || c.kind == res::ControlKind::CheckBox)) {
      EXPECT_EQ(dlg.GetDlgItem(c.id).GetText(), Sjis(c.text)) << c.id;
    }
  }
  EXPECT_EQ(withId, 34);
  // The window keeps the template's size in the expanded layout.
  QWidget* window = dlg.GetDlgItem(1000).widget()->window();
  EXPECT_EQ(window->width(), dlg.DluToPixelX(211));
  EXPECT_EQ(window->height(), dlg.DluToPixelY(304));
  // The base units of the original font (one em high), so that the client area
  // fits the 523-pixel expanded layout with the caption and frame.
  EXPECT_EQ(dlg.BaseUnitY(), 13);
  EXPECT_EQ(window->height(), 494);
  // The dialog font is the Japanese one, not a glyph-by-glyph mixture.
  EXPECT_EQ(QFontInfo(window->font()).family(), QStringLiteral("IPAPGothic"));
}

TEST(MainDlg, EnterLeavesTheWindowOpenAndCancelSaves) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  dlg.GetDlgItem(1007).SetText("ftp.example.org");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_FALSE(std::filesystem::exists(cwd.file("TAVEK.INI")));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  const std::string saved = tests::ReadFile(cwd.file("TAVEK.INI"));
  EXPECT_NE(saved.find("Server address=ftp.example.org\r\n"), std::string::npos);
  EXPECT_NE(saved.find("X1="), std::string::npos);
}

TEST(MainDlg, Screenshot) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), kSettings);
  CMainDlg dlg;
  dlg.Create();
  dlg.GetDlgItem(1036).AddString("192.168.10.23");
  dlg.GetDlgItem(1036).SetCurSel(0);
  dlg.GetDlgItem(1045).AddString(Sjis("ありません"));
  dlg.GetDlgItem(1045).SetCurSel(0);
  dlg.GetDlgItem(1003).InsertString(-1, "taro@example.jp");
  dlg.GetDlgItem(1003).InsertString(-1, "hanako@example.jp");
  dlg.GetDlgItem(1048).SetText(Sjis("転送成功 (07:05)"));
  dlg.GetDlgItem(1021).SetText("Starting FTP Connection.\r\n220 FTP server ready.\r\n");
  const std::string dir = std::string(TAVEK_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(dir);
  const std::string png = dir + "/main_dialog.png";
  ASSERT_TRUE(dlg.SaveScreenshot(png));
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), dlg.DluToPixelX(211));
}

}  // namespace
