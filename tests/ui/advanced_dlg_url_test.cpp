// The advanced settings' URL update group: the option, the editor of
// UPDATE.LST (entries checked before they are added, passwords masked in the
// list, the file written at once, the holds released by any change), and
// button 1018 of the main window, enabled when URL updates alone are on.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "platform/text.h"
#include "support/dialog_controls.h"
#include "support/modal.h"
#include "settings/update_holds.h"
#include "support/temp_dir.h"
#include "ui/advanced_dlg.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

void Click(CAdvancedDlg& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }

std::vector<std::string> Items(CAdvancedDlg& dlg) {
  std::vector<std::string> items;
  platform::Control list = dlg.GetDlgItem(1111);
  for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetItemText(i));
  return items;
}

TEST(AdvancedDlgUrl, TheEditorChecksEntriesMasksPasswordsAndWritesTheFile) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("UPDATE.LST"),
                   "https://bob:s3cret@dyn.example.net/nic/update?myip=%IPADDRESS%\r\n"
                   "https://hooks.example.org/ip POST hook.json\r\n");
  tests::WriteFile(cwd.file("UPDATE.STA"), "list 1:1.1\n0 never badauth\n");
  MainSettings s;
  s.m_bUrl = 1;
  CAdvancedDlg dlg(s);
  const int result = tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(dlg.GetDlgItem(1110).GetCheck(), 1);
    EXPECT_EQ(dlg.GetDlgItem(1110).GetText(), Sjis("URL更新"));
    EXPECT_EQ(Items(dlg), (std::vector<std::string>{"[URL] https://bob:***@dyn.example.net/nic/update?myip=%IPADDRESS%",
                                                    "[URL] https://hooks.example.org/ip POST hook.json"}));
    for (int id : {1111, 1112, 1113, 1114}) EXPECT_TRUE(dlg.GetDlgItem(id).IsEnabled()) << id;

    // An entry of the wrong form is refused with a message and stays in the edit.
    std::string message;
    tests::AnswerNextMessageBox(message);
    dlg.GetDlgItem(1112).SetText("http://amy:pw@dyn.example.net/nic/update");
    Click(dlg, 1113);
    EXPECT_EQ(message, "ユーザ名とパスワードは https:// のURLでだけ送れます。");
    EXPECT_EQ(dlg.GetDlgItem(1112).GetText(), "http://amy:pw@dyn.example.net/nic/update");
    EXPECT_EQ(Items(dlg).size(), 2u);

    dlg.GetDlgItem(1112).SetText("https://amy:pw@dyn.example.net/nic/update pin=" + std::string(64, 'c'));
    Click(dlg, 1113);
    EXPECT_EQ(dlg.GetDlgItem(1112).GetText(), "");
    EXPECT_EQ(Items(dlg).back(), "[URL] https://amy:***@dyn.example.net/nic/update pin=" + std::string(64, 'c'));
    EXPECT_FALSE(std::filesystem::exists(cwd.file("UPDATE.STA"))) << "a changed list releases the holds";

    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_url.png")));

    dlg.GetDlgItem(1111).SetCurSel(0);
    Click(dlg, 1114);
    EXPECT_EQ(Items(dlg).size(), 2u);
    EXPECT_EQ(tests::ReadFile(cwd.file("UPDATE.LST")),
              "https://hooks.example.org/ip POST hook.json\r\n"
              "https://amy:pw@dyn.example.net/nic/update pin=" + std::string(64, 'c') + "\r\n");
    dlg.GetDlgItem(1111).SetCurSel(-1);
    Click(dlg, 1114);  // nothing selected: nothing deleted
    EXPECT_EQ(Items(dlg).size(), 2u);

    qobject_cast<QCheckBox*>(dlg.GetDlgItem(1110).widget())->click();
    for (int id : {1111, 1112, 1113, 1114}) EXPECT_FALSE(dlg.GetDlgItem(id).IsEnabled()) << id;
    tests::WriteFile(cwd.file("UPDATE.STA"), "list 1:1.1\n0 never badauth\n");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(s.m_bUrl, 0);
  EXPECT_FALSE(std::filesystem::exists(cwd.file("UPDATE.STA"))) << "a changed option releases the holds";
}

// Each entry's kind and last result (from UPDATE.STA, made for this list),
// the Cloudflare token and the TSIG secret shown as ***; a DNS form refused
// with the form it needs.
TEST(AdvancedDlgUrl, TheListShowsEachKindAndItsLastResult) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("UPDATE.LST"),
                   "https://dyn.example.net/nic/update?myip=%IPADDRESS%\r\n"
                   "cloudflare://tok3n@example.com/home?type=both\r\n"
                   "dnsupdate://upd:c2VjcmV0c2VjcmV0@ns.example.net/home.example.net\r\n");
  settings::UpdateHolds state;
  state.Note(0, {86400 + 18 * 3600 + 5 * 60, "failed", "401 badauth"});
  state.Note(3, {0, "failed", "no such entry"});  // beyond the list: not shown
  state.Note(1, {86400 + 18 * 3600 + 6 * 60, "updated", ""});
  state.Note(2, {40 * 86400 + 7 * 3600, "unchanged", ""});
  ASSERT_TRUE(state.Save());
  MainSettings s;
  s.m_bUrl = 1;
  CAdvancedDlg dlg(s);
  tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(Items(dlg), (std::vector<std::string>{
                              "[URL | 01/02 18:05 failed: 401 badauth] https://dyn.example.net/nic/update?myip=%IPADDRESS%",
                              "[Cloudflare | 01/02 18:06 updated] cloudflare://***@example.com/home?type=both",
                              "[RFC 2136 | 02/10 07:00 unchanged] dnsupdate://upd:***@ns.example.net/home.example.net"}));
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_url_kinds.png")));
    std::string message;
    tests::AnswerNextMessageBox(message);
    dlg.GetDlgItem(1112).SetText("dnsupdate://upd:ab/cd=@ns.example.net/home");
    Click(dlg, 1113);
    EXPECT_EQ(message, "dnsupdate://鍵名:秘密鍵@サーバ[:ポート]/名前 の形で入力してください。秘密鍵の / は %2F、@ は %40 と書いてください。");
    Click(dlg, 2);
  });
}

TEST(AdvancedDlgUrl, OffByDefaultAndCancelKeepsTheOption) {
  tests::CurrentDirectory cwd;
  MainSettings s;
  CAdvancedDlg dlg(s);
  const int result = tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(dlg.GetDlgItem(1110).GetCheck(), 0);
    EXPECT_EQ(Items(dlg), std::vector<std::string>{});
    for (int id : {1111, 1112, 1113, 1114}) EXPECT_FALSE(dlg.GetDlgItem(id).IsEnabled()) << id;
    qobject_cast<QCheckBox*>(dlg.GetDlgItem(1110).widget())->click();
    Click(dlg, 2);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(s.m_bUrl, 0);
  EXPECT_FALSE(std::filesystem::exists(cwd.file("UPDATE.LST"))) << "opening the editor creates no file";
}

// "URL Check" alone enables button 1018, from the settings file and from the
// dialog's OK, and the window's save keeps it in its section.
TEST(AdvancedDlgUrl, UrlUpdatesAloneEnableTheManualTransfer) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[URL Option]\r\nURL Check=1\r\n");
  {
    CMainDlg main;
    main.Create();
    EXPECT_EQ(main.m_settings.m_bUrl, 1);
    EXPECT_TRUE(main.GetDlgItem(1018).IsEnabled());
    tests::WhenModal<QWidget>([](QWidget* w) {
      tests::ControlById<QCheckBox>(w, CAdvancedDlg::IDD, 1110)->click();
      tests::ClickButton(w, CAdvancedDlg::IDD, IDOK);
    });
    qobject_cast<QPushButton*>(main.GetDlgItem(1054).widget())->click();
    EXPECT_EQ(main.m_settings.m_bUrl, 0);
    EXPECT_FALSE(main.GetDlgItem(1018).IsEnabled());
    tests::WhenModal<QWidget>([](QWidget* w) {
      tests::ControlById<QCheckBox>(w, CAdvancedDlg::IDD, 1110)->click();
      tests::ClickButton(w, CAdvancedDlg::IDD, IDOK);
    });
    qobject_cast<QPushButton*>(main.GetDlgItem(1054).widget())->click();
    EXPECT_TRUE(main.GetDlgItem(1018).IsEnabled());
    main.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  const std::string ini = tests::ReadFile(cwd.file("TAVEK.INI"));
  EXPECT_EQ(ini.find("[URL Option]\r\nURL Check=1\r\n"), 0u) << ini;

  tests::WriteFile(cwd.file("TAVEK.INI"), "");
  CMainDlg older;  // a file without the key: as before, nothing to send
  older.Create();
  EXPECT_EQ(older.m_settings.m_bUrl, 0);
  EXPECT_FALSE(older.GetDlgItem(1018).IsEnabled());
  older.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

}  // namespace

namespace {

// A dynamic-DNS URL with its keyword fits the list and the entry field, and
// the group shows the line format.
TEST(AdvancedDlgUrl, TheEditorShowsTheLineFormatAndAWholeUrl) {
  tests::CurrentDirectory cwd;
  MainSettings s;
  CAdvancedDlg dlg(s);
  tests::RunModalDialog(dlg, [&] {
    const std::string url = "https://user:***@members.dyndns.example.org/nic/update?hostname=myhost.example.org"
                            "&myip=%IPADDRESS%";
    for (const int id : {1111, 1112}) {
      QWidget* w = dlg.GetDlgItem(id).widget();
      EXPECT_GT(w->width() - 12, w->fontMetrics().horizontalAdvance(platform::text::ToQString(url))) << id;
    }
    bool format = false;
    for (const QLabel* label : dlg.GetDlgItem(1).widget()->window()->findChildren<QLabel*>()) {
      format = format || label->text().startsWith(QString::fromUtf8("1行の形: URL [メソッド [本文のファイル]] [pin="));
    }
    EXPECT_TRUE(format);
    dlg.EndDialog(IDCANCEL);
  });
}

}  // namespace
