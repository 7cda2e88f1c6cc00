// The main window built from its template: the loaded settings in the controls,
// every control of the template at its place, and a screenshot for review.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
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

// The controls of the main window with an id, written out from the window's
// description (not from the template the code builds it from): kind, text,
// position and size in dialog units. A drop-down list's height is that of its
// open list.
struct ExpectedControl {
  int id;
  const char* kind;  // the Qt class that plays it
  const char* text;  // buttons and check boxes; nullptr: not compared
  int x, y, w, h;
};

const ExpectedControl kExpectedControls[] = {
    {1013, "QCheckBox", "ﾀｲﾏｰ使用", 9, 242, 42, 8},
    {1016, "QCheckBox", "ﾀｽｸﾄﾚｲ常駐", 54, 242, 50, 8},
    {1018, "QPushButton", "手動転送", 57, 28, 46, 12},
    {1019, "QLineEdit", nullptr, 56, 210, 16, 12},
    {1020, "QLineEdit", nullptr, 80, 210, 16, 12},
    {1023, "QLineEdit", nullptr, 56, 226, 16, 12},
    {1024, "QLineEdit", nullptr, 80, 226, 16, 12},
    {1036, "QComboBox", nullptr, 7, 12, 87, 47},
    {1037, "QPushButton", "RAS接続", 8, 28, 46, 12},
    {1040, "QPushButton", nullptr, 57, 42, 46, 12},  // its text is set at start
    {1041, "QPushButton", "ﾊﾞｰｼﾞｮﾝ情報", 159, 28, 46, 12},
    {1000, "QCheckBox", "FTP転送", 110, 44, 45, 9},
    {1007, "QLineEdit", nullptr, 16, 83, 80, 12},
    {1008, "QLineEdit", nullptr, 16, 104, 80, 12},
    {1009, "QLineEdit", nullptr, 16, 125, 80, 12},
    {1010, "QLineEdit", nullptr, 16, 167, 64, 12},
    {1001, "QCheckBox", "ﾒｰﾙ送信", 159, 44, 46, 9},
    {1003, "QListWidget", nullptr, 118, 104, 80, 33},
    {1005, "QPushButton", "Add", 168, 146, 14, 12},
    {1006, "QLineEdit", nullptr, 118, 146, 47, 12},
    {1015, "QLineEdit", nullptr, 16, 146, 80, 12},
    {1017, "QLineEdit", nullptr, 118, 167, 64, 12},
    {1022, "QLineEdit", nullptr, 118, 83, 80, 12},
    {1014, "QLineEdit", nullptr, 16, 188, 64, 12},
    {1026, "QLineEdit", nullptr, 118, 188, 64, 12},
    {1025, "QPushButton", "Del", 185, 146, 13, 12},
    {1021, "QPlainTextEdit", nullptr, 9, 254, 196, 42},
    {1042, "QPushButton", "IPをｺﾋﾟｰ", 8, 42, 46, 12},
    {1043, "QPushButton", "ﾍﾙﾌﾟ", 110, 28, 46, 12},
    {1045, "QComboBox", nullptr, 148, 226, 57, 33},
    {1046, "QCheckBox", "RAS接続にﾀｲﾏｰを使う", 110, 242, 88, 8},
    {1048, "QLabel", nullptr, 97, 14, 108, 10},
    {1052, "QPushButton", "ｻｳﾝﾄﾞ登録", 110, 210, 46, 12},
    {1053, "QPushButton", "外部ｱﾌﾟﾘ登録", 159, 210, 46, 12},
    {1054, "QPushButton", "詳細設定", 159, 1, 46, 12},
    {1124, "QPushButton", "履歴", 128, 1, 29, 12},
    {1099, "QLabel", nullptr, 9, 54, 196, 9},
    {1100, "QPushButton", "…", 82, 167, 14, 12},
    {1101, "QPushButton", "…", 82, 188, 14, 12},
    {1102, "QPushButton", "…", 184, 167, 14, 12},
    {1103, "QPushButton", "…", 184, 188, 14, 12},
    {1120, "QPushButton", "ﾛｸﾞ", 79, 1, 28, 12},
};

// The labels and group boxes, which have no id.
const ExpectedControl kExpectedTexts[] = {
    {0, "QLabel", "IPｱﾄﾞﾚｽ", 9, 3, 36, 8},
    {0, "QLabel", ":", 72, 212, 8, 8},
    {0, "QLabel", "開 始 時 間", 16, 212, 38, 8},
    {0, "QLabel", ":", 72, 226, 8, 8},
    {0, "QLabel", "終 了 時 間", 16, 228, 38, 8},
    {0, "QGroupBox", "FTP設定", 8, 63, 95, 143},
    {0, "QGroupBox", "ﾒｰﾙ設定", 110, 63, 95, 143},
    {0, "QLabel", "FTPｻｰﾊﾞｱﾄﾞﾚｽ", 16, 75, 65, 8},
    {0, "QLabel", "ｱｶｳﾝﾄ", 16, 96, 37, 8},
    {0, "QLabel", "ﾊﾟｽﾜｰﾄﾞ", 16, 117, 33, 8},
    {0, "QLabel", "転送先ﾃﾞｨﾚｸﾄﾘ", 16, 138, 66, 8},
    {0, "QLabel", "送信先ﾘｽﾄ", 118, 96, 40, 8},
    {0, "QLabel", "開始通知用HTMLﾌｧｲﾙ", 16, 159, 75, 8},
    {0, "QLabel", "開始通知用TXTﾌｧｲﾙ", 118, 159, 74, 8},
    {0, "QLabel", "SMTPｻｰﾊﾞｱﾄﾞﾚｽ", 118, 75, 75, 8},
    {0, "QLabel", "終了通知用HTMLﾌｧｲﾙ", 16, 180, 76, 8},
    {0, "QLabel", "終了通知用TXTﾌｧｲﾙ", 118, 180, 69, 8},
    {0, "QLabel", "RAS接続先", 110, 228, 36, 8},
    {0, "QLabel", "結果", 110, 3, 16, 8},
};

TEST(MainDlg, HasEveryControlOfItsTemplateWithItsText) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  for (const ExpectedControl& c : kExpectedControls) {
    SCOPED_TRACE(c.id);
    ASSERT_NE(dlg.GetDlgItem(c.id).widget(), nullptr);
    EXPECT_TRUE(dlg.GetDlgItem(c.id).widget()->inherits(c.kind)) << dlg.GetDlgItem(c.id).widget()->metaObject()->className();
    const RECT r = dlg.GetDlgItem(c.id).GetRect();
    EXPECT_EQ(r.left, dlg.DluToPixelX(c.x));
    EXPECT_EQ(r.top, dlg.DluToPixelY(c.y));
    EXPECT_EQ(r.right - r.left, dlg.DluToPixelX(c.w));
    if (std::string(c.kind) != "QComboBox") {
      EXPECT_EQ(r.bottom - r.top, dlg.DluToPixelY(c.h));
    }
    if (c.text != nullptr) {
      EXPECT_EQ(dlg.GetDlgItem(c.id).GetText(), Sjis(c.text));
    }
  }
  // The labels and group boxes, found by their text and place (a label is at
  // least one line of the font high).
  QWidget* client = dlg.GetDlgItem(1000).widget()->window();
  for (const ExpectedControl& c : kExpectedTexts) {
    SCOPED_TRACE(c.text);
    const QRect wanted(dlg.DluToPixelX(c.x), dlg.DluToPixelY(c.y), dlg.DluToPixelX(c.w),
                       std::max(dlg.DluToPixelY(c.h), std::string(c.kind) == "QLabel" ? client->fontMetrics().height() : 0));
    int found = 0;
    for (QWidget* w : client->findChildren<QWidget*>()) {
      const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                           : qobject_cast<QGroupBox*>(w) ? qobject_cast<QGroupBox*>(w)->title()
                                                          : QString();
      if (w->inherits(c.kind) && text == QString::fromUtf8(c.text) && w->geometry() == wanted) ++found;
    }
    EXPECT_EQ(found, 1);
  }
  // No control with an id beyond these.
  int withId = 0;
  for (const res::ControlTemplate& c : res::DialogTemplateById(CMainDlg::IDD).controls) withId += c.id != res::kNoId;
  EXPECT_EQ(withId, static_cast<int>(std::size(kExpectedControls)));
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
  const std::string png = tests::ScreenshotPath("main_dialog.png");
  ASSERT_TRUE(dlg.SaveScreenshot(png));
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), dlg.DluToPixelX(211));
}

}  // namespace
