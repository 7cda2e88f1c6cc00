// The advanced settings dialog: the mail settings it shows, what its OK accepts
// and refuses, that only OK changes the main window's members, the start at
// login that it keeps in the desktop's autostart entry, and the main window's
// button that opens it.
#include "ui/advanced_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/text.h"
#include "schedule/address_change.h"
#include "settings/settings_io.h"
#include "support/cut_texts.h"
#include "support/dialog_controls.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

// Each test builds a MainSettings, runs the advanced dialog modally on it, acts from a lambda and
// compares the members once the run has ended. Most refusal cases follow one path: arrange the
// answer to the message box, click OK, see the dialog still open with its input, then click
// Cancel. The login start tests point XDG_CONFIG_HOME to a fresh folder and look at the files
// there, while the main window tests open the dialog with button 1054. This helper is for push
// buttons, 1 being OK and 2 Cancel.
void Click(CAdvancedDlg& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }
QComboBox* Security(CAdvancedDlg& dlg) { return qobject_cast<QComboBox*>(dlg.GetDlgItem(1070).widget()); }

// Four pairs and 56 more digits make 64 digits, with colons after the first pairs only.
const std::string kFingerprint = "3A:7F:00:9C:" + std::string(56, 'e');

// The starting point for the refusal tests. Each value differs from the default of a new
// MainSettings, so a member that was reset or overwritten shows up in the comparison.
MainSettings Stored() {
  MainSettings s;
  s.m_nMailSecurity = 1;
  s.m_bMailAuth = 1;
  s.m_strMailAccount = Sjis("太郎@example.jp");
  s.m_strMailPassword = "pa55word";
  s.m_strMailFrom = "tavek@example.jp";
  s.m_strMailCertificate = kFingerprint;
  return s;
}

// Compares only the six mail members; tests that touch other members check those on their own.
void ExpectMailSettings(const MainSettings& a, const MainSettings& b) {
  EXPECT_EQ(a.m_nMailSecurity, b.m_nMailSecurity);
  EXPECT_EQ(a.m_bMailAuth, b.m_bMailAuth);
  EXPECT_EQ(a.m_strMailAccount, b.m_strMailAccount);
  EXPECT_EQ(a.m_strMailPassword, b.m_strMailPassword);
  EXPECT_EQ(a.m_strMailFrom, b.m_strMailFrom);
  EXPECT_EQ(a.m_strMailCertificate, b.m_strMailCertificate);
}

TEST(AdvancedDlg, ShowsTheMailSettingsAndTheLoginOnlyWithAuthentication) {
  MainSettings s = Stored();
  CAdvancedDlg dlg(s);
  const int result = tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(dlg.GetWindowText(), Sjis("詳細設定"));
    QComboBox* security = Security(dlg);
    ASSERT_NE(security, nullptr);
    ASSERT_EQ(security->count(), 3);
    EXPECT_EQ(security->itemText(0), QStringLiteral("なし"));
    EXPECT_EQ(security->itemText(1), QStringLiteral("STARTTLS"));
    EXPECT_EQ(security->itemText(2), QStringLiteral("SSL/TLS"));
    EXPECT_EQ(security->currentIndex(), 1);
    EXPECT_EQ(dlg.GetDlgItem(1071).GetCheck(), 1);
    EXPECT_EQ(dlg.GetDlgItem(1071).GetText(), Sjis("SMTP認証"));
    EXPECT_EQ(dlg.GetDlgItem(1072).GetText(), Sjis("太郎@example.jp"));
    EXPECT_EQ(dlg.GetDlgItem(1073).GetText(), "pa55word");
    // GetText still returns the plain password above; only the display on screen is masked.
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(1073).widget())->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.GetDlgItem(1074).GetText(), "tavek@example.jp");
    EXPECT_EQ(dlg.GetDlgItem(1075).GetText(), kFingerprint);
    EXPECT_EQ(dlg.GetDlgItem(2).GetText(), Sjis("キャンセル"));
    EXPECT_TRUE(dlg.GetDlgItem(1072).IsEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1073).IsEnabled());

    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog.png")));
    EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1).widget()->window()), std::vector<std::string>{});

    // Without authentication the account and password do not count: greyed,
    // and kept as they are.
    qobject_cast<QCheckBox*>(dlg.GetDlgItem(1071).widget())->click();
    EXPECT_FALSE(dlg.GetDlgItem(1072).IsEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(1073).IsEnabled());
    EXPECT_EQ(dlg.GetDlgItem(1073).GetText(), "pa55word");
    // Checking the box again enables the account, so the greying follows the box both ways.
    qobject_cast<QCheckBox*>(dlg.GetDlgItem(1071).widget())->click();
    EXPECT_TRUE(dlg.GetDlgItem(1072).IsEnabled());
    Click(dlg, 2);
  });
  EXPECT_EQ(result, IDCANCEL);

  MainSettings off;  // a settings file without the keys
  CAdvancedDlg dlgOff(off);
  tests::RunModalDialog(dlgOff, [&] {
    EXPECT_EQ(Security(dlgOff)->currentIndex(), 0);
    EXPECT_EQ(dlgOff.GetDlgItem(1071).GetCheck(), 0);
    EXPECT_FALSE(dlgOff.GetDlgItem(1072).IsEnabled());
    EXPECT_FALSE(dlgOff.GetDlgItem(1073).IsEnabled());
    for (int id : {1072, 1073, 1074, 1075}) EXPECT_EQ(dlgOff.GetDlgItem(id).GetText(), "") << id;
    Click(dlgOff, 2);
  });
}

TEST(AdvancedDlg, OkPutsTheValuesIntoTheMembersAndCancelLeavesThem) {
  // The same input is ended once by OK and once by Cancel, so the button alone accounts for the
  // different outcome.
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    MainSettings s;
    // The dialog is not given this value to edit; it has to survive both endings.
    s.m_strSmtpServer = "smtp.example.jp";
    CAdvancedDlg dlg(s);
    const int result = tests::RunModalDialog(dlg, [&] {
      Security(dlg)->setCurrentIndex(2);
      qobject_cast<QCheckBox*>(dlg.GetDlgItem(1071).widget())->click();
      dlg.GetDlgItem(1072).SetText(Sjis("花子"));
      dlg.GetDlgItem(1073).SetText(Sjis("秘密"));
      dlg.GetDlgItem(1074).SetText("hanako@example.jp");
      dlg.GetDlgItem(1075).SetText(std::string(64, 'A'));
      Click(dlg, ok ? 1 : 2);
    });
    EXPECT_EQ(result, ok ? IDOK : IDCANCEL);
    // Starts from the defaults, as s did. After Cancel nothing is added, so the comparison then
    // asks for members that never changed.
    MainSettings expected;
    if (ok) {
      expected.m_nMailSecurity = 2;
      expected.m_bMailAuth = 1;
      expected.m_strMailAccount = Sjis("花子");
      expected.m_strMailPassword = Sjis("秘密");
      expected.m_strMailFrom = "hanako@example.jp";
      expected.m_strMailCertificate = std::string(64, 'A');
    }
    ExpectMailSettings(s, expected);
    EXPECT_EQ(s.m_strSmtpServer, "smtp.example.jp");
  }
}

TEST(AdvancedDlg, OkRefusesAFingerprintOrSenderOfTheWrongForm) {
  // 22 digits in both cases and 42 zeros, 64 in all.
  const std::string kHex64 = "0123456789abcdefABCDEF" + std::string(42, '0');
  std::string pairs;  // 32 pairs with colons between them
  // The first pair gets no colon before it: 32 pairs and 31 colons, 95 characters.
  for (int i = 0; i < 32; ++i) pairs += i ? ":9f" : "9f";
  const char* const kBadFingerprint = "証明書のフィンガープリントは、SHA-256 の 16 進数 64 桁で入力してください";
  const char* const kBadSender = "送信者アドレスには「@」を含むメールアドレスを入力してください。";
  struct Case {
    const char* name;
    std::string certificate, sender;  // the sender in CP932
    const char* refusal;              // the message's beginning; nullptr: accepted
  };
  // Each refused text breaks one rule. "g" and the 63 remaining digits have the right length but a
  // wrong letter; "9f " and pairs.substr(3) put a blank in place of the first colon; 64 colons
  // have the length but no digit.
  const Case cases[] = {
      {"both empty", "", "", nullptr},
      {"64 digits in both cases", kHex64, "a@b", nullptr},
      {"pairs with colons", pairs, Sjis("送信@example.jp"), nullptr},
      {"63 digits", kHex64.substr(1), "", kBadFingerprint},
      {"65 digits", kHex64 + "0", "", kBadFingerprint},
      {"a letter beyond F", "g" + kHex64.substr(1), "", kBadFingerprint},
      {"blanks between pairs", "9f " + pairs.substr(3), "", kBadFingerprint},
      {"colons only", std::string(64, ':'), "", kBadFingerprint},
      {"SHA-1 length", std::string(40, 'a'), "", kBadFingerprint},
      {"no @", "", "tavek.example.jp", kBadSender},
      // "ァ" is 0x83 0x40 in CP932: its trail byte is "@" but it holds none.
      {"a trail byte 0x40", "", Sjis("ァ.example.jp"), kBadSender},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSettings s = Stored();
    CAdvancedDlg dlg(s);
    std::string message;
    const int result = tests::RunModalDialog(dlg, [&] {
      dlg.GetDlgItem(1075).SetText(c.certificate);
      dlg.GetDlgItem(1074).SetText(c.sender);
      // The box opens inside the click on OK, so its answer is arranged first. It also hands back
      // the text, which stays empty when OK is accepted.
      if (c.refusal) tests::AnswerNextMessageBox(message);
      Click(dlg, 1);
      if (c.refusal) {
        EXPECT_TRUE(dlg.IsWindowVisible());  // stays, with the input kept
        // The refused text is still in the fields, ready to be corrected.
        EXPECT_EQ(dlg.GetDlgItem(1075).GetText(), c.certificate);
        EXPECT_EQ(dlg.GetDlgItem(1074).GetText(), c.sender);
        Click(dlg, 2);
      }
    });
    EXPECT_EQ(result, c.refusal ? IDCANCEL : IDOK);
    if (c.refusal) {
      EXPECT_EQ(message.rfind(c.refusal, 0), 0u) << message;
      // One wrong field holds back both. With the sender without "@", the empty certificate was
      // valid, yet the stored fingerprint remains.
      ExpectMailSettings(s, Stored());
    } else {
      EXPECT_EQ(message, "");
      EXPECT_EQ(s.m_strMailCertificate, c.certificate);
      EXPECT_EQ(s.m_strMailFrom, c.sender);
    }
  }
}

// Button 1054 opens the dialog on the main window's members; what its OK
// accepted is saved with the window's settings, the password protected.
TEST(AdvancedDlg, TheMainWindowsButtonOpensItAndTheWindowsSaveKeepsIt) {
  tests::CurrentDirectory cwd;
  // Only the server and the security are in the file; the login keys are missing, so the save has
  // to add them.
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Mail Option]\r\nMail server address=smtp.example.jp\r\nMail Security=1\r\n");
  CMainDlg main;
  main.Create();
  // Arranged before the button is clicked, as that click opens the modal dialog and comes back
  // only when it has closed. The dialog object belongs to the main window, so its controls are
  // found through the widget and IDD.
  tests::WhenModal<QWidget>([](QWidget* w) {
    EXPECT_EQ(tests::ControlById<QComboBox>(w, CAdvancedDlg::IDD, 1070)->currentIndex(), 1);
    tests::ControlById<QCheckBox>(w, CAdvancedDlg::IDD, 1071)->click();
    tests::ControlById<QLineEdit>(w, CAdvancedDlg::IDD, 1072)->setText(QStringLiteral("taro"));
    tests::ControlById<QLineEdit>(w, CAdvancedDlg::IDD, 1073)->setText(QStringLiteral("pa55word"));
    tests::ClickButton(w, CAdvancedDlg::IDD, IDOK);
    EXPECT_FALSE(w->isVisible());
  });
  qobject_cast<QPushButton*>(main.GetDlgItem(1054).widget())->click();
  // The dialog works on the main window's own m_settings, so the accepted values are there at
  // once, before anything is saved.
  EXPECT_EQ(main.m_settings.m_bMailAuth, 1);
  EXPECT_EQ(main.m_settings.m_strMailAccount, "taro");
  EXPECT_EQ(main.m_settings.m_strMailPassword, "pa55word");

  // Closing the main window through its cancel command is what writes the settings, so the file is
  // read only after it.
  main.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  const std::string ini = tests::ReadFile(cwd.file("TAVEK.INI"));
  // The key the file held is changed in place, the others follow the section's keys.
  EXPECT_EQ(ini.find("[Mail Option]\r\nMail server address=smtp.example.jp\r\nMail Security=1\r\nMail Check=0\r\n"), 0u)
      << ini;
  // The password's value starts with "!" and not with the text typed.
  EXPECT_NE(ini.find("Mail text filename2=\r\nMail Auth=1\r\nMail Account=taro\r\nMail Password=!"),
            std::string::npos)
      << ini;
  // Searches the whole file, so the plain password may not turn up under another key either.
  EXPECT_EQ(ini.find("pa55word"), std::string::npos);
  MainSettings loaded;
  settings::LoadSettings(loaded);
  // Loading turns the protected form back into the password that was typed.
  EXPECT_EQ(loaded.m_strMailPassword, "pa55word");
}

// XDG_CONFIG_HOME set to a fresh directory for the object's life.
class ConfigHome {
 public:
  // dir_ is declared before saved_ and both are ready when the body runs, so the folder's path can
  // be used here. The dialog must be created after this object to look into the new folder.
  ConfigHome() : saved_(std::getenv("XDG_CONFIG_HOME")) { setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1); }
  // The body runs before the members are destroyed, so the variable no longer names the folder
  // when dir_ goes.
  ~ConfigHome() { setenv("XDG_CONFIG_HOME", saved_.c_str(), 1); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  tests::TempDir dir_;
  std::string saved_;
};

// A missing file gives nullopt and an empty one an empty string, so a case can ask for "no entry"
// and compare it directly with the result.
std::optional<std::string> ReadIfThere(const std::string& path) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  return tests::ReadFile(path);
}

// The exact text that OK has to write, compared byte for byte.
const std::string kEntry =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=TAVEK\n"
    "Exec=tavek --desktop\n"
    "Icon=tavek\n"
    "Terminal=false\n"
    "X-GNOME-Autostart-enabled=true\n";

// The check box shows whether the autostart entry is there; OK writes it (the
// folder made when missing) or removes it, Cancel leaves the folder as it was,
// and an entry the user wrote stays as it is while the box stays checked.
TEST(AdvancedDlg, LoginStartIsTheAutostartEntry) {
  // Has an extra argument in Exec and lacks the last three keys of kEntry, so an entry written
  // anew would not compare equal.
  const std::string kUsers = "[Desktop Entry]\nType=Application\nName=TAVEK\nExec=tavek --desktop --dir /srv/tavek\n";
  struct Case {
    const char* name;
    std::optional<std::string> before;  // the entry's text; nullopt: none
    bool click, ok;
    std::optional<std::string> after;
  };
  // A click flips the box from the state that the entry gave it: with no entry it asks for one to
  // be written, with kEntry it asks for its removal.
  const Case cases[] = {
      {"checked, OK", std::nullopt, true, true, kEntry},
      {"checked, Cancel", std::nullopt, true, false, std::nullopt},
      {"left unchecked, OK", std::nullopt, false, true, std::nullopt},
      {"unchecked, OK", kEntry, true, true, std::nullopt},
      {"unchecked, Cancel", kEntry, true, false, kEntry},
      {"the user's own entry left checked, OK", kUsers, false, true, kUsers},
      {"checked again, Cancel", kUsers, false, false, kUsers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigHome home;
    const std::string entry = home.file("autostart/tavek.desktop");
    // Has to be in place before the dialog opens, as the box is set from the entry's presence.
    if (c.before) {
      std::filesystem::create_directories(home.file("autostart"));
      tests::WriteFile(entry, *c.before);
    }
    MainSettings s = Stored();
    CAdvancedDlg dlg(s);
    const int result = tests::RunModalDialog(dlg, [&] {
      EXPECT_EQ(dlg.GetDlgItem(1076).GetText(), Sjis("ログイン時に起動"));
      // Any entry counts, the user's own as well: its presence decides, not its text.
      EXPECT_EQ(dlg.GetDlgItem(1076).GetCheck(), c.before ? 1 : 0);
      if (c.click) qobject_cast<QCheckBox*>(dlg.GetDlgItem(1076).widget())->click();
      Click(dlg, c.ok ? 1 : 2);
    });
    EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
    EXPECT_EQ(ReadIfThere(entry), c.after);
    if (c.after) {
      // The user can still edit the entry, whether the dialog wrote it or left it alone.
      EXPECT_EQ(std::filesystem::status(entry).permissions() & std::filesystem::perms::owner_write,
                std::filesystem::perms::owner_write);
    }
    // Nothing else is left in the folder (no temporary file beside the entry).
    if (std::filesystem::exists(home.file("autostart"))) {
      // Counts the folder's files, hidden ones included. The folder may be missing when nothing
      // was ever written, hence the check around it.
      const auto files = std::distance(std::filesystem::directory_iterator(home.file("autostart")),
                                       std::filesystem::directory_iterator());
      EXPECT_EQ(files, c.after ? 1 : 0);
    }
  }
}

// An entry that cannot be written or removed is told, and the dialog stays open
// with nothing of its input taken over.
TEST(AdvancedDlg, LoginStartThatCannotBeSavedIsToldAndTheDialogStays) {
  struct Case {
    const char* name;
    bool autostartIsAFile;  // else tavek.desktop is a folder with a file in it
    const char* message;    // its beginning
  };
  // A file named autostart leaves no place to make the folder, and a folder with a file in it
  // cannot be deleted like a plain file. Both hold for root too, who could write into a folder
  // that is merely read-only.
  const Case cases[] = {
      {"the autostart folder is a file", true, "ログイン時に起動する設定を保存できませんでした。"},
      {"the entry is a folder", false, "ログイン時に起動する設定を解除できませんでした。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigHome home;
    if (c.autostartIsAFile) {
      tests::WriteFile(home.file("autostart"), "not a folder");
    } else {
      std::filesystem::create_directories(home.file("autostart/tavek.desktop"));
      tests::WriteFile(home.file("autostart/tavek.desktop/x"), "x");
    }
    MainSettings s = Stored();
    CAdvancedDlg dlg(s);
    std::string message;
    const int result = tests::RunModalDialog(dlg, [&] {
      // The folder named tavek.desktop counts as an entry, so the box starts checked there. The
      // click then asks for removal, and in the other case for saving.
      EXPECT_EQ(dlg.GetDlgItem(1076).GetCheck(), c.autostartIsAFile ? 0 : 1);
      qobject_cast<QCheckBox*>(dlg.GetDlgItem(1076).widget())->click();
      // A valid change in another field, to show that the failure holds back the mail settings as
      // well.
      dlg.GetDlgItem(1074).SetText("hanako@example.jp");
      tests::AnswerNextMessageBox(message);
      Click(dlg, 1);
      EXPECT_TRUE(dlg.IsWindowVisible());
      // The box keeps the state the user asked for and does not jump back to what is on disk.
      EXPECT_EQ(dlg.GetDlgItem(1076).GetCheck(), c.autostartIsAFile ? 1 : 0);
      Click(dlg, 2);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    ExpectMailSettings(s, Stored());
    if (c.autostartIsAFile) {
      // What stood in the way is not replaced or deleted to make the save work.
      EXPECT_EQ(tests::ReadFile(home.file("autostart")), "not a folder");
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(home.file("autostart/tavek.desktop")));
    }
  }
}

// The address-change group: the check box and the interval it enables, OK
// taking both over and refusing an interval that is not 1 to 1440 minutes
// while it counts.
TEST(AdvancedDlg, TheAddressChangeGroupTakesTheCheckAndAnIntervalInMinutes) {
  const char* const kBadInterval = "確認間隔は 1 から 1440 までの分数で入力してください。";
  struct Case {
    const char* name;
    bool click;  // turns the check box on (it starts off)
    const char* interval;
    const char* refusal;  // nullptr: accepted
    int check, minutes;   // the members afterwards
  };
  // 1440 is the last value accepted and 1441 the first refused above it, while 0 lies just below
  // the range. "10m" shows that a number with something after it is not read as 10. "x" passes
  // with the box off, because the interval is not examined then and the member keeps its 5.
  const Case cases[] = {
      {"turned on, 15 minutes", true, "15", nullptr, 1, 15},
      {"turned on, a day", true, "1440", nullptr, 1, 1440},
      {"left off, the stored interval", false, "5", nullptr, 0, 5},
      {"left off, an interval that does not count", false, "x", nullptr, 0, 5},
      {"0 minutes", true, "0", kBadInterval, 0, 5},
      {"more than a day", true, "1441", kBadInterval, 0, 5},
      {"not a number", true, "10m", kBadInterval, 0, 5},
      {"a sign", true, "-5", kBadInterval, 0, 5},
      {"empty", true, "", kBadInterval, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSettings s = Stored();
    CAdvancedDlg dlg(s);
    std::string message;
    const int result = tests::RunModalDialog(dlg, [&] {
      EXPECT_EQ(dlg.GetDlgItem(1100).GetText(), Sjis("アドレス変更時に通知"));
      EXPECT_EQ(dlg.GetDlgItem(1100).GetCheck(), 0);
      // A new MainSettings holds 5 minutes with the check off, so the interval is shown though
      // greyed.
      EXPECT_EQ(dlg.GetDlgItem(1101).GetText(), "5");
      EXPECT_FALSE(dlg.GetDlgItem(1101).IsEnabled());
      if (c.click) qobject_cast<QCheckBox*>(dlg.GetDlgItem(1100).widget())->click();
      EXPECT_EQ(dlg.GetDlgItem(1101).IsEnabled(), c.click);
      // The text is set even where the field is greyed; that is how the cases left off get theirs.
      dlg.GetDlgItem(1101).SetText(c.interval);
      // Picks a single case for the picture, the first one with the group turned on.
      if (c.click && std::string(c.interval) == "15") {
        EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_change.png")));
      }
      if (c.refusal) tests::AnswerNextMessageBox(message);
      Click(dlg, 1);
      if (c.refusal) {
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_EQ(dlg.GetDlgItem(1101).GetText(), c.interval);
        Click(dlg, 2);
      }
    });
    EXPECT_EQ(result, c.refusal ? IDCANCEL : IDOK);
    // This message is compared whole and not just by its beginning; an accepted case must show
    // none.
    EXPECT_EQ(message, c.refusal ? c.refusal : "");
    EXPECT_EQ(s.m_bChangeCheck, c.check);
    // 5 after a refusal is the interval from before, not a value made from the refused text.
    EXPECT_EQ(s.m_nChangeInterval, c.minutes);
    ExpectMailSettings(s, Stored());
  }
}

// The main window's watch follows the dialog's OK at once: on, then off.
TEST(AdvancedDlg, TheMainWindowsWatchFollowsTheAddressChangeCheck) {
  // The main window reads its settings from the current directory; an empty one makes the watch
  // start off.
  tests::CurrentDirectory cwd;
  CMainDlg main;
  main.Create();
  EXPECT_FALSE(main.ChangeWatch().Started());
  // Both passes click the same box. It opens in the state that the pass before stored, so the
  // first click turns it on and the second off.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    // Arranged anew in each pass, before the click that opens the dialog.
    tests::WhenModal<QWidget>([](QWidget* w) {
      tests::ControlById<QCheckBox>(w, CAdvancedDlg::IDD, 1100)->click();
      tests::ClickButton(w, CAdvancedDlg::IDD, IDOK);
    });
    qobject_cast<QPushButton*>(main.GetDlgItem(1054).widget())->click();
    EXPECT_EQ(main.m_settings.m_bChangeCheck, on ? 1 : 0);
    // Checked right after the click returns, with no wait: the watch has to be started or stopped
    // by the time the dialog has closed.
    EXPECT_EQ(main.ChangeWatch().Started(), on);
  }
}

}  // namespace
