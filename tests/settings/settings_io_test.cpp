/*
 * Checks how MainSettings travels to and from TAVEK.INI. WriteSettings must produce exact bytes,
 * both for a new file and when merging into an existing one, and LoadSettings must read them back
 * with defaults for missing keys and 0 for choices out of range. Passwords and OAuth secrets are
 * stored protected under a key file below XDG_CONFIG_HOME, so several tests point that variable at
 * a directory of their own and restore it afterwards. The timeout is a global beside the struct,
 * which the fixture resets. Other tests cover a save killed half way, unreadable stored passwords,
 * and the section of last published addresses.
 */
#include "settings/settings_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/profile.h"
#include "platform/secret.h"
#include "settings/globals.h"
#include "settings/keys.h"
#include "settings/last_published.h"
#include "settings/password_form.h"
#include "settings/settings_table.h"
#include "support/temp_dir.h"

namespace {

using settings::LoadSettings;
using settings::WriteSettings;
using settings::SettingsFileExists;
using settings::ApplyNewFileDefaults;

// A password in Shift-JIS, with 0x5C trail bytes: "パスワード表ソ".
const std::string kSjisPassword = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68\x95\x5C\x83\x5C";

class SettingsIoTest : public ::testing::Test {
 protected:
  // LoadSettings writes this global, so a value left by one test would otherwise reach the next.
  void SetUp() override { g_nTimeoutSec = 60; }

  std::string Ini() const { return tests::ReadFile(cwd_.file("TAVEK.INI")); }
  void SetIni(const std::string& text) const { tests::WriteFile(cwd_.file("TAVEK.INI"), text); }

  // Loads into a fresh object, so the result depends on the file and the defaults and not on what
  // was saved before.
  static MainSettings Loaded() {
    MainSettings s;
    LoadSettings(s);
    return s;
  }

  tests::CurrentDirectory cwd_;
};

// Every stored member and global that older files hold set to a value of its
// own; the mail security and login keep their defaults.
MainSettings Distinct() {
  // Keep the two passwords empty here: kDistinctIni expects empty values for them, and
  // WriteKeyByKey writes them without protection.
  MainSettings s;
  s.m_bFtp = 1;
  s.m_strFtpServer = "ftp.example.jp";
  s.m_strFtpAccount = "account";
  s.m_strFtpDir = "/public_html/\x83\x5C";
  s.m_strStartHtml = "start.html";
  s.m_strEndHtml = "end.html";
  s.m_bFtpPassive = 1;
  s.m_strSmtpServer = "smtp.example.jp";
  s.m_bMail = 1;
  s.m_strStartText = "start.txt";
  s.m_strEndText = "end.txt";
  s.m_bTimer = 1;
  s.m_bTasktray = 0;
  s.m_bRasTimer = 1;
  s.m_bUrl = 1;
  s.m_strStartHour = "9";
  s.m_strEndHour = "18";
  s.m_strStartMinute = "05";
  s.m_strEndMinute = "30";
  s.m_nAdapterNo = 2;
  s.m_nDialupAdapterNo = 3;
  s.m_nMaxAdapterNo = 4;
  s.m_bSettingsShown = 0;
  // RECT takes left, top, right, bottom, while the file lists X1, X2, Y1, Y2. Four different
  // numbers make a swapped side visible.
  s.m_rcMain = RECT{10, 20, 330, 440};
  return s;
}

// The exact bytes of a first save of Distinct. Section order, key order and key spelling,
// "Trancefer directory" included, are part of the file format: a renamed key would no longer be
// found in files that users already have. A new stored key needs its line here at its place in the
// order.
const char kDistinctIni[] =
    "[FTP Option]\r\n"
    "FTP Check=1\r\n"
    "Server address=ftp.example.jp\r\n"
    "Account=account\r\n"
    "Password=\r\n"
    "Trancefer directory=/public_html/\x83\x5C\r\n"
    "HTML filename=start.html\r\n"
    "HTML filename2=end.html\r\n"
    "Passive=1\r\n"
    "FTP Security=0\r\n"
    "FTP Certificate=\r\n"
    "[Mail Option]\r\n"
    "Mail server address=smtp.example.jp\r\n"
    "Mail Check=1\r\n"
    "Mail text filename=start.txt\r\n"
    "Mail text filename2=end.txt\r\n"
    "Mail Security=0\r\n"
    "Mail Auth=0\r\n"
    "Mail Account=\r\n"
    "Mail Password=\r\n"
    "Mail From=\r\n"
    "Mail Certificate=\r\n"
    "OAuth Provider=0\r\nOAuth Authorize URL=\r\nOAuth Token URL=\r\nOAuth Device URL=\r\nOAuth Scope=\r\n"
    "OAuth Client ID=\r\nOAuth Client Secret=\r\nOAuth Token Command=\r\nOAuth Refresh Token=\r\n"
    "[Others Option]\r\n"
    "Timer Check=1\r\n"
    "Tasktray Check=0\r\n"
    "RAS Check=1\r\n"
    "Time hour=9\r\n"
    "Time hour2=18\r\n"
    "Time minute=05\r\n"
    "Time minute2=30\r\n"
    "Adapter NO=2\r\n"
    "Dialup Adapter NO=3\r\n"
    "Max Adapter NO=4\r\n"
    "Address Source=0\r\n"
    "Public Address Methods=upnp;natpmp\r\n"
    "STUN Server=\r\n"
    "Address Echo URL=\r\n"
    "CA File=\r\n"
    "IPv6 Temporary=0\r\n"
    "Change Check=0\r\n"
    "Change Interval=5\r\n"
    "Language=1\r\n"
    "[URL Option]\r\n"
    "URL Check=1\r\n"
    "[Position etc]\r\n"
    "Setting=0\r\n"
    "X1=10\r\n"
    "X2=330\r\n"
    "Y1=20\r\n"
    "Y2=440\r\n";

// Leaves out the adapter numbers, the window position, the language, the published-address members
// and the OAuth members; tests that care about those check them on their own. A new stored member
// goes unnoticed by the round-trip tests until it is added here.
void ExpectSameStored(const MainSettings& a, const MainSettings& b) {
  EXPECT_EQ(a.m_bFtp, b.m_bFtp);
  EXPECT_EQ(a.m_strFtpServer, b.m_strFtpServer);
  EXPECT_EQ(a.m_strFtpAccount, b.m_strFtpAccount);
  EXPECT_EQ(a.m_strFtpPassword, b.m_strFtpPassword);
  EXPECT_EQ(a.m_strFtpDir, b.m_strFtpDir);
  EXPECT_EQ(a.m_strStartHtml, b.m_strStartHtml);
  EXPECT_EQ(a.m_strEndHtml, b.m_strEndHtml);
  EXPECT_EQ(a.m_bFtpPassive, b.m_bFtpPassive);
  EXPECT_EQ(a.m_nFtpSecurity, b.m_nFtpSecurity);
  EXPECT_EQ(a.m_strFtpCertificate, b.m_strFtpCertificate);
  EXPECT_EQ(a.m_strSmtpServer, b.m_strSmtpServer);
  EXPECT_EQ(a.m_bMail, b.m_bMail);
  EXPECT_EQ(a.m_strStartText, b.m_strStartText);
  EXPECT_EQ(a.m_strEndText, b.m_strEndText);
  EXPECT_EQ(a.m_bTimer, b.m_bTimer);
  EXPECT_EQ(a.m_bTasktray, b.m_bTasktray);
  EXPECT_EQ(a.m_bRasTimer, b.m_bRasTimer);
  EXPECT_EQ(a.m_bUrl, b.m_bUrl);
  EXPECT_EQ(a.m_strStartHour, b.m_strStartHour);
  EXPECT_EQ(a.m_strEndHour, b.m_strEndHour);
  EXPECT_EQ(a.m_strStartMinute, b.m_strStartMinute);
  EXPECT_EQ(a.m_strEndMinute, b.m_strEndMinute);
  EXPECT_EQ(a.m_nMailSecurity, b.m_nMailSecurity);
  EXPECT_EQ(a.m_bMailAuth, b.m_bMailAuth);
  EXPECT_EQ(a.m_strMailAccount, b.m_strMailAccount);
  EXPECT_EQ(a.m_strMailPassword, b.m_strMailPassword);
  EXPECT_EQ(a.m_strMailFrom, b.m_strMailFrom);
  EXPECT_EQ(a.m_strMailCertificate, b.m_strMailCertificate);
  EXPECT_EQ(a.m_bChangeCheck, b.m_bChangeCheck);
  EXPECT_EQ(a.m_nChangeInterval, b.m_nChangeInterval);
}

TEST_F(SettingsIoTest, NoFileGivesDefaults) {
  // Starts from values that differ from the defaults, so the test fails if a load leaves a member
  // untouched where its key is missing.
  MainSettings s = Distinct();
  g_nTimeoutSec = 5;
  LoadSettings(s);
  ExpectSameStored(s, MainSettings{});
  EXPECT_EQ(s.m_nAdapterNo, 0);
  EXPECT_EQ(s.m_nDialupAdapterNo, 0);
  EXPECT_EQ(s.m_nMaxAdapterNo, 0);
  EXPECT_EQ(g_nTimeoutSec, 60);
  EXPECT_EQ(s.m_bSettingsShown, 1);
  EXPECT_EQ(s.m_rcMain.left, 0);
  EXPECT_EQ(s.m_rcMain.top, 0);
  EXPECT_EQ(s.m_rcMain.right, 0);
  EXPECT_EQ(s.m_rcMain.bottom, 0);
  // Loading must not create the file: SettingsFileExists would otherwise take a first start for a
  // later one.
  EXPECT_FALSE(std::filesystem::exists(cwd_.file("TAVEK.INI")));
}

TEST_F(SettingsIoTest, FirstSaveWritesEveryKeyInOrder) {
  const MainSettings saved = Distinct();
  WriteSettings(saved);
  // Compared as a whole and not key by key, so the order, the line ends and the absence of further
  // keys are checked too.
  EXPECT_EQ(Ini(), kDistinctIni);

  const MainSettings loaded = Loaded();
  ExpectSameStored(loaded, saved);
  EXPECT_EQ(loaded.m_nAdapterNo, 2);
  EXPECT_EQ(loaded.m_nDialupAdapterNo, 3);
  EXPECT_EQ(loaded.m_nMaxAdapterNo, 4);
  EXPECT_EQ(loaded.m_bSettingsShown, 0);
  EXPECT_EQ(loaded.m_rcMain.left, 10);
  EXPECT_EQ(loaded.m_rcMain.top, 20);
  EXPECT_EQ(loaded.m_rcMain.right, 330);
  EXPECT_EQ(loaded.m_rcMain.bottom, 440);
}

TEST_F(SettingsIoTest, NegativeNumbersAreWrittenSigned) {
  MainSettings s;
  s.m_rcMain = RECT{-8, -8, 100, 100};
  WriteSettings(s);
  // X1 and X2 are the left and right sides and Y1 is the top, so the rectangle {-8, -8, 100, 100}
  // reads -8, 100, -8 here.
  EXPECT_NE(Ini().find("X1=-8\r\nX2=100\r\nY1=-8\r\n"), std::string::npos) << Ini();
}

TEST_F(SettingsIoTest, TimeoutIsReadButNeverWritten) {
  struct Case {
    std::string ini;
    int timeout;
  };
  const Case cases[] = {
      {"[Others Option]\r\nAdapter NO=1\r\n", 60},
      {"[Others Option]\r\nTimeout=30\r\nAdapter NO=1\r\n", 30},
  };
  for (const Case& c : cases) {
    SetIni(c.ini);
    // Neither expected value is 0, so a load that doesn't set the timeout is noticed.
    g_nTimeoutSec = 0;
    MainSettings s;
    LoadSettings(s);
    EXPECT_EQ(g_nTimeoutSec, c.timeout);

    // A value that stands in neither file: were the timeout saved, 99 would show up or replace the
    // 30.
    g_nTimeoutSec = 99;
    WriteSettings(s);
    const std::string after = Ini();
    // 60 marks the case without the key, where a save must not add one. In the other case the
    // user's own line must stay as it is, at its place.
    if (c.timeout == 60) {
      EXPECT_EQ(after.find("Timeout"), std::string::npos) << after;
    } else {
      EXPECT_NE(after.find("[Others Option]\r\nTimeout=30\r\nAdapter NO=1\r\n"), std::string::npos)
          << after;
    }
  }
}

TEST_F(SettingsIoTest, ScrambledPasswordOfOlderFilesLoads) {
  SetIni("[FTP Option]\r\nPassword=616365\r\n");
  // Taking the positions off 61 63 65 gives 61 62 63, which is "abc".
  EXPECT_EQ(Loaded().m_strFtpPassword, "abc");
}

TEST_F(SettingsIoTest, PasswordIsStoredProtected) {
  MainSettings s;
  s.m_strFtpPassword = kSjisPassword;
  WriteSettings(s);
  const std::string ini = Ini();
  // The leading "!" marks the protected form. The two checks after it make sure that neither the
  // scrambled nor the plain bytes appear anywhere in the file.
  EXPECT_NE(ini.find("Password=!"), std::string::npos) << ini;
  EXPECT_EQ(ini.find(ScrambleText(kSjisPassword)), std::string::npos);
  EXPECT_EQ(ini.find(kSjisPassword), std::string::npos);
  EXPECT_EQ(Loaded().m_strFtpPassword, kSjisPassword);

  // An empty password replaces it with an empty value.
  WriteSettings(MainSettings{});
  // The neighbouring keys are part of the search, so the emptied value must stand on the same line
  // as before, not on a second one further down.
  EXPECT_NE(Ini().find("Account=\r\nPassword=\r\nTrancefer directory="), std::string::npos) << Ini();
  EXPECT_EQ(Loaded().m_strFtpPassword, "");
}

TEST_F(SettingsIoTest, PasswordThatCannotBeProtectedLeavesTheStoredOne) {
  SetIni("[FTP Option]\r\nAccount=old\r\nPassword=616365\r\n");
  // A configuration directory whose key file others can read: Protect refuses it.
  tests::TempDir config;
  // The key file is put in place beforehand and opened to others with chmod, which the umask
  // doesn't affect. Protecting a password then fails while the settings file itself can still be
  // written.
  std::filesystem::create_directory(config.path() + "/tavek");
  tests::WriteFile(config.path() + "/tavek/secret.key", std::string(32, 'k'));
  ASSERT_EQ(chmod((config.path() + "/tavek/secret.key").c_str(), 0644), 0);
  const std::string saved = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);

  MainSettings s;
  s.m_strFtpAccount = "new";
  s.m_strFtpPassword = "changed";
  ::testing::internal::CaptureStderr();
  WriteSettings(s);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Restored before the checks, so later tests get their usual directory even when one of them
  // fails.
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);

  const std::string ini = Ini();
  // The save goes on without the password: the account changes, the old password line stays where
  // it was, and the missing keys follow it.
  EXPECT_EQ(ini.find("[FTP Option]\r\nAccount=new\r\nPassword=616365\r\nFTP Check=0\r\n"), 0u) << ini;
  // Looks for a second line starting with "Password"; "Mail Password" doesn't match, as its line
  // starts with another word.
  EXPECT_EQ(ini.find("\nPassword", ini.find("\nPassword") + 1), std::string::npos) << ini;
  // WriteSettings reports the password it could not store on stderr.
  EXPECT_NE(err.find("password"), std::string::npos) << err;
}

// A file of an older version, edited by hand: it loads as it always did, and
// the save adds the FTP security keys and the mail security and login keys
// after the keys of their sections, changing nothing else.
TEST_F(SettingsIoTest, SaveKeepsTheRestOfAHandEditedFile) {
  // Comments, blank lines, a section and a Timeout key that the save doesn't write itself are
  // mixed in, and all of them must come through unchanged. "CA File", the change check and the
  // language are missing, as are the newer keys of the FTP and mail sections.
  const std::string edited =
      "; settings of the uploader\r\n"
      "[FTP Option]\r\n"
      "FTP Check=1\r\n"
      "Server address=ftp.example.jp\r\n"
      "; the account below is shared\r\n"
      "Account=account\r\n"
      "Password=\r\n"
      "Trancefer directory=/public_html/\x83\x5C\r\n"
      "HTML filename=start.html\r\n"
      "HTML filename2=end.html\r\n"
      "Passive=1\r\n"
      "\r\n"
      "[Sound Option]\r\n"
      "Sound file=chime.wav\r\n"
      "\r\n"
      "[Mail Option]\r\n"
      "Mail server address=smtp.example.jp\r\n"
      "Mail Check=1\r\n"
      "Mail text filename=start.txt\r\n"
      "Mail text filename2=end.txt\r\n"
      "\r\n"
      "[Others Option]\r\n"
      "Timer Check=1\r\n"
      "Tasktray Check=0\r\n"
      "RAS Check=1\r\n"
      "Time hour=9\r\n"
      "Time hour2=18\r\n"
      "Time minute=05\r\n"
      "Time minute2=30\r\n"
      "Adapter NO=2\r\n"
      "Dialup Adapter NO=3\r\n"
      "Max Adapter NO=4\r\n"
      "Timeout=45\r\n"
      "Address Source=0\r\n"
      "Public Address Methods=upnp;natpmp\r\n"
      "STUN Server=\r\n"
      "Address Echo URL=\r\n"
      "IPv6 Temporary=0\r\n"
      "[Position etc]\r\n"
      "Setting=0\r\n"
      "X1=10\r\n"
      "X2=330\r\n"
      "Y1=20\r\n"
      "Y2=440\r\n"
      "\r\n"
      "; end\r\n";
  SetIni(edited);
  MainSettings s = Loaded();
  MainSettings older = Distinct();
  older.m_bUrl = 0;  // the file has no "URL Check"
  ExpectSameStored(s, older);
  WriteSettings(s);
  std::string saved = edited;
  const std::string lastFtpKey = "Passive=1\r\n";
  // New keys go right after the last key of their section, before the blank line that separates it
  // from the next one.
  saved.insert(saved.find(lastFtpKey) + lastFtpKey.size(), "FTP Security=0\r\nFTP Certificate=\r\n");
  const std::string lastMailKey = "Mail text filename2=end.txt\r\n";
  saved.insert(saved.find(lastMailKey) + lastMailKey.size(),
               "Mail Security=0\r\nMail Auth=0\r\nMail Account=\r\nMail Password=\r\nMail From=\r\n"
               "Mail Certificate=\r\n"
               "OAuth Provider=0\r\nOAuth Authorize URL=\r\nOAuth Token URL=\r\nOAuth Device URL=\r\nOAuth Scope=\r\n"
               "OAuth Client ID=\r\nOAuth Client Secret=\r\nOAuth Token Command=\r\nOAuth Refresh Token=\r\n");
  // "CA File" lands after "IPv6 Temporary" here, though a new file has it before: missing keys are
  // added behind those present, and existing lines are not reordered.
  const std::string lastOthersKey = "IPv6 Temporary=0\r\n";
  saved.insert(saved.find(lastOthersKey) + lastOthersKey.size(),
               "CA File=\r\nChange Check=0\r\nChange Interval=5\r\nLanguage=1\r\n");
  saved += "[URL Option]\r\nURL Check=0\r\n";  // a section the file lacks comes at its end
  EXPECT_EQ(Ini(), saved);
  // The added keys hold default values, so loading the longer file gives the same settings as the
  // older one did.
  ExpectSameStored(Loaded(), older);

  // A changed value changes its own line only.
  s.m_strSmtpServer = "mail.example.jp";
  s.m_rcMain.bottom = 500;
  WriteSettings(s);
  std::string expected = saved;
  // 15 is the length of "smtp.example.jp". Both edits are made in the expected text in place, so a
  // save that moves a line or touches another one fails.
  expected.replace(expected.find("smtp.example.jp"), 15, "mail.example.jp");
  expected.replace(expected.find("Y2=440"), 6, "Y2=500");
  EXPECT_EQ(Ini(), expected);
}

TEST_F(SettingsIoTest, LongTextValuesAreCutTo199Bytes) {
  const std::string longValue(250, 'd');
  SetIni("[FTP Option]\r\nTrancefer directory=" + longValue + "\r\n");
  // Of the 250 bytes the first 199 are kept; a longer value is cut without an error.
  EXPECT_EQ(Loaded().m_strFtpDir, std::string(199, 'd'));
}

TEST_F(SettingsIoTest, FirstFilenameIsCutTo49Bytes) {
  // The X stands at index 49, behind 49 digits, so it is the first byte that has to be gone.
  const std::string name = "0123456789012345678901234567890123456789012345678X-tail";
  SetIni("[Extend Option]\r\nFirst Filename=" + name + "\r\n");
  EXPECT_EQ(platform::GetPrivateProfileString(settings::kExtendOption, "First Filename", "",
                                              settings::kFirstFilenameBuffer, settings::kSettingsFile),
            name.substr(0, 49));
}

// The keys WriteSettings writes, written one by one with their own profile
// writes (the password as an empty value).
void WriteKeyByKey(const MainSettings& s) {
  using namespace settings;
  // Walks the same table of rows that describes the settings, so a new row is covered here without
  // a change, as long as its field is one of the four kinds handled below.
  for (const SettingsRow& row : kSettingsRows) {
    if (row.save == Save::Never) continue;
    std::string value;
    // get_if gives a pointer to the alternative held, or null when the row is of another kind.
    // That pointer leads to the stored pointer, hence the two stars in the lines below.
    if (auto* global = std::get_if<int*>(&row.field)) {
      value = std::to_string(**global);
    } else if (auto* member = std::get_if<int MainSettings::*>(&row.field)) {
      value = std::to_string(s.**member);
    } else if (auto* side = std::get_if<int RECT::*>(&row.field)) {
      value = std::to_string(s.m_rcMain.**side);
    } else {
      // The last kind: std::get throws if the row holds something else. Passwords are written as
      // they stand, so the bytes match a real save only while they are empty.
      value = s.*std::get<std::string MainSettings::*>(row.field);
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(platform::WritePrivateProfileString(row.section, row.key, value, kSettingsFile));
  }
}

TEST_F(SettingsIoTest, OneSaveGivesTheBytesOfKeyByKeyWrites) {
  const std::string files[] = {
      "",
      kDistinctIni,
      // Other sections, comments, duplicate keys and sections, a section missing,
      // CP932 text, LF line ends and a last line without its end.
      "; top\r\n[Sound Option]\r\nTrans Good=a.wav\r\n[ftp option]\r\naccount=old\r\nAccount=dup\r\n"
      "; c\r\n[Others Option]\r\nTimeout=30\r\n[FTP Option]\r\nServer address=second\r\n"
      "[Application1]\r\nName=\x83\x5C\x83\x74\x83\x67\r\n\r\n; end\r\nX1=9",
      "[Position etc]\nX1=5\nSetting=1\n\n[Mail Option]\nMail Check=1\n",
  };
  // A save in one go must give what single writes would, whatever is in the file already: doubled
  // keys and sections, names in another case, bare LF line ends. The final X1=9 belongs to
  // [Application1] and is not the window position.
  MainSettings s = Distinct();
  // Blanks at the ends need care when written, so both ways of writing must treat them alike.
  s.m_strFtpAccount = " taro";
  s.m_strFtpDir = "pub ";
  for (const std::string& before : files) {
    SetIni(before);
    WriteKeyByKey(s);
    const std::string keyByKey = Ini();
    // The same starting bytes again, so the second way doesn't build on the result of the first.
    SetIni(before);
    WriteSettings(s);
    EXPECT_EQ(Ini(), keyByKey) << before;
    // One entry in the directory: the settings file alone, with no temporary file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd_.path()), {}), 1) << before;
  }
}

// A save that is killed half way leaves the file as it was before, never some
// keys new and the rest old.
TEST_F(SettingsIoTest, ASaveKilledHalfWayLeavesTheOldFileWhole) {
  const std::string before = kDistinctIni;
  SetIni(before);
  MainSettings s = Distinct();
  s.m_bFtp = 0;
  s.m_strSmtpServer = "new.example.jp";
  // The save that gets killed runs in a child, so the hook is set there only and the parent's own
  // save further down runs undisturbed.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int calls = 0;
    // Killed at the second rename, or at the first when there is only one.
    platform::profile_test::SetBeforeRenameHook([&]() -> bool {
      // Returning true lets the first rename go ahead; at a second one the process ends on the
      // spot, without any cleaning up. A save that needs a single rename runs to its end.
      if (++calls == 2) ::_exit(0);
      return true;
    });
    WriteSettings(s);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string afterKill = Ini();
  // The parent repeats the save to learn what the finished file looks like, since a child that was
  // not stopped leaves exactly that.
  WriteSettings(s);
  const std::string whole = Ini();
  // Without a difference between the two the next check could not fail.
  ASSERT_NE(whole, before);
  EXPECT_TRUE(afterKill == before || afterKill == whole) << afterKill;
  // A child ended half way must not leave a temporary file that stays after the next save either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd_.path()), {}), 1);
}

TEST_F(SettingsIoTest, ValuesWithBlanksAtTheEndsReadBack) {
  MainSettings s;
  s.m_strFtpAccount = " taro";
  s.m_strFtpDir = "pub ";
  // The quotes are part of the value. Profile reads usually strip a surrounding pair, just as they
  // trim blanks, so the save has to write such values in a way that brings them back.
  s.m_strStartHtml = "\"a.html\"";
  WriteSettings(s);
  const MainSettings loaded = Loaded();
  EXPECT_EQ(loaded.m_strFtpAccount, " taro");
  EXPECT_EQ(loaded.m_strFtpDir, "pub ");
  EXPECT_EQ(loaded.m_strStartHtml, "\"a.html\"");
}

TEST_F(SettingsIoTest, MailSecurityAndLoginReadBackAfterASave) {
  MainSettings s = Distinct();
  s.m_nMailSecurity = 2;
  s.m_bMailAuth = 1;
  s.m_strMailAccount = "\x83\x5C\x83\x74\x83\x67@example.jp";  // CP932, with a 0x5C trail byte
  s.m_strMailPassword = kSjisPassword;
  s.m_strMailFrom = "tavek@example.jp";
  // Colons and mixed upper and lower case must be stored as given, not brought into one form.
  s.m_strMailCertificate = "3A:7F:00:9c:" + std::string(56, 'e');
  WriteSettings(s);
  const std::string ini = Ini();
  // The search text ends at the "!" because what follows is the protected password, which the test
  // doesn't predict.
  EXPECT_NE(ini.find("Mail text filename2=end.txt\r\nMail Security=2\r\nMail Auth=1\r\n"
                     "Mail Account=\x83\x5C\x83\x74\x83\x67@example.jp\r\nMail Password=!"),
            std::string::npos)
      << ini;
  EXPECT_NE(ini.find("\r\nMail From=tavek@example.jp\r\nMail Certificate=3A:7F:00:9c:" + std::string(56, 'e') +
                     "\r\nOAuth Provider=0\r\n"),
            std::string::npos)
      << ini;
  EXPECT_EQ(ini.find(kSjisPassword), std::string::npos);
  EXPECT_EQ(ini.find(ScrambleText(kSjisPassword)), std::string::npos);
  ExpectSameStored(Loaded(), s);
}

TEST_F(SettingsIoTest, MailChoicesOutOfRangeReadAsZero) {
  struct Case {
    const char* stored;
    int security, auth;
  };
  // Both keys know 0, 1 and 2. Anything else, negative numbers and words included, reads as 0, and
  // one bad key doesn't disturb the other: security 7 with login 2 loads as 0 and 2.
  const Case cases[] = {
      {"Mail Security=1\r\nMail Auth=1\r\n", 1, 1},
      {"Mail Security=2\r\nMail Auth=0\r\n", 2, 0},
      {"Mail Security=7\r\nMail Auth=2\r\n", 0, 2},
      {"Mail Security=1\r\nMail Auth=3\r\n", 1, 0},
      {"Mail Security=-1\r\nMail Auth=-1\r\n", 0, 0},
      {"Mail Security=3\r\nMail Auth=on\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    SetIni(std::string("[Mail Option]\r\n") + c.stored);
    const MainSettings loaded = Loaded();
    EXPECT_EQ(loaded.m_nMailSecurity, c.security) << c.stored;
    EXPECT_EQ(loaded.m_bMailAuth, c.auth) << c.stored;
  }
}

TEST_F(SettingsIoTest, TheAddressChangeKeysReadBackAndStayOffInOlderFiles) {
  struct Case {
    const char* stored;
    int check, interval;
  };
  // The two keys differ on purpose-made bad input: a check of 2 falls to 0, while an empty
  // interval takes the default 5. An interval of 0 is loaded as 0, so code using it can't count on
  // a positive number.
  const Case cases[] = {
      {"", 0, 5},
      {"Change Check=1\r\nChange Interval=15\r\n", 1, 15},
      {"Change Check=2\r\nChange Interval=\r\n", 0, 5},
      {"Change Check=on\r\nChange Interval=0\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    SetIni(std::string("[Others Option]\r\nTimer Check=1\r\n") + c.stored);
    const MainSettings loaded = Loaded();
    EXPECT_EQ(loaded.m_bChangeCheck, c.check) << c.stored;
    EXPECT_EQ(loaded.m_nChangeInterval, c.interval) << c.stored;
  }
  // Without the old file the save writes the order of a new one, in which "Change Check" follows
  // "IPv6 Temporary" directly.
  std::filesystem::remove(cwd_.file("TAVEK.INI"));
  MainSettings s = Distinct();
  s.m_bChangeCheck = 1;
  s.m_nChangeInterval = 30;
  WriteSettings(s);
  EXPECT_NE(Ini().find("IPv6 Temporary=0\r\nChange Check=1\r\nChange Interval=30\r\nLanguage=1\r\n[URL Option]"),
            std::string::npos)
      << Ini();
  ExpectSameStored(Loaded(), s);
}

// The last published addresses: written on their own, after the rest of the
// file, and left as they are by the window's save.
TEST_F(SettingsIoTest, TheLastPublishedAddressesAreTheirOwnSection) {
  EXPECT_EQ(settings::ReadLastPublished(), settings::PublishedAddresses{});
  WriteSettings(Distinct());
  const std::string before = Ini();
  ASSERT_TRUE(settings::WriteLastPublished({"192.0.2.7", "2001:db8::7"}));
  // The section is appended behind everything else, and the bytes before it stay the same.
  EXPECT_EQ(Ini(), before + "[Last Published]\r\nAddress=192.0.2.7\r\nAddress6=2001:db8::7\r\n");
  EXPECT_EQ(settings::ReadLastPublished(), (settings::PublishedAddresses{"192.0.2.7", "2001:db8::7"}));

  // Saving the window's settings must not drop the addresses, or the program would no longer know
  // what it published last.
  WriteSettings(Distinct());  // the window's save
  EXPECT_EQ(settings::ReadLastPublished(), (settings::PublishedAddresses{"192.0.2.7", "2001:db8::7"}));
  ASSERT_TRUE(settings::WriteLastPublished({"192.0.2.9", ""}));
  // An empty second address replaces the old one with an empty value; the key itself remains, and
  // the section is not written twice.
  EXPECT_EQ(Ini(), before + "[Last Published]\r\nAddress=192.0.2.9\r\nAddress6=\r\n");

  // A file that cannot be written keeps what it had, and says so.
  ASSERT_EQ(::chmod(cwd_.file("TAVEK.INI").c_str(), 0444), 0);
  EXPECT_FALSE(settings::WriteLastPublished({"192.0.2.10", ""}));
  EXPECT_EQ(settings::ReadLastPublished().address, "192.0.2.9");
  ::chmod(cwd_.file("TAVEK.INI").c_str(), 0644);
}

TEST_F(SettingsIoTest, FtpChoicesOutOfRangeReadAsZero) {
  struct Case {
    const char* stored;
    int passive, security;
  };
  // Passive knows 0 and 1 only, so a 2 falls to 0 there, while security accepts 2 and falls to 0
  // from 3 on.
  const Case cases[] = {
      {"Passive=1\r\nFTP Security=1\r\n", 1, 1},
      {"Passive=0\r\nFTP Security=2\r\n", 0, 2},
      {"Passive=2\r\nFTP Security=3\r\n", 0, 0},
      {"Passive=-1\r\nFTP Security=-1\r\n", 0, 0},
      {"Passive=yes\r\nFTP Security=tls\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    SetIni(std::string("[FTP Option]\r\n") + c.stored);
    const MainSettings loaded = Loaded();
    EXPECT_EQ(loaded.m_bFtpPassive, c.passive) << c.stored;
    EXPECT_EQ(loaded.m_nFtpSecurity, c.security) << c.stored;
  }
}

// Where no settings file exists the program's own first file is written with
// passive mode; an existing file, even one without the key, stays active.
TEST_F(SettingsIoTest, AFileTheProgramCreatesItselfIsWrittenWithPassiveMode) {
  // Asked before the save, which creates the file. The defaults for a new file have to be applied
  // between these two steps, as the answer is true from then on.
  EXPECT_FALSE(SettingsFileExists());
  MainSettings s = Loaded();
  // Loading without a file gives active mode; passive comes from ApplyNewFileDefaults alone.
  EXPECT_EQ(s.m_bFtpPassive, 0);
  ApplyNewFileDefaults(s);
  WriteSettings(s);
  EXPECT_TRUE(SettingsFileExists());
  EXPECT_NE(Ini().find("HTML filename2=\r\nPassive=1\r\nFTP Security=0\r\nFTP Certificate=\r\n"), std::string::npos)
      << Ini();
  EXPECT_EQ(Loaded().m_bFtpPassive, 1);

  // This file lacks the key, and loading must not treat it as a new one: the user's transfers keep
  // the mode they had.
  SetIni("[FTP Option]\r\nFTP Check=1\r\n");
  EXPECT_TRUE(SettingsFileExists());
  EXPECT_EQ(Loaded().m_bFtpPassive, 0);
}

// "Language": an older file has none and stays Japanese (1); the program's own
// first file follows the locale (0); the three values read back, others as 0.
TEST_F(SettingsIoTest, TheLanguageIsJapaneseInOlderFilesAndTheLocalesInANewOne) {
  MainSettings s = Loaded();
  // The default for a missing key is 1. ApplyNewFileDefaults then turns it into 0 for a file the
  // program creates.
  EXPECT_EQ(s.m_nLanguage, 1);
  ApplyNewFileDefaults(s);
  WriteSettings(s);
  EXPECT_NE(Ini().find("Change Interval=5\r\nLanguage=0\r\n[URL Option]"), std::string::npos) << Ini();
  struct Case {
    const char* stored;
    int language;
  };
  // A missing key and a bad value differ: no "Language" line gives 1, while 3 or "en" gives 0.
  const Case cases[] = {
      {"", 1}, {"Language=0\r\n", 0}, {"Language=1\r\n", 1}, {"Language=2\r\n", 2},
      {"Language=3\r\n", 0}, {"Language=en\r\n", 0},
  };
  for (const Case& c : cases) {
    SetIni(std::string("[Others Option]\r\nTimer Check=1\r\n") + c.stored);
    EXPECT_EQ(Loaded().m_nLanguage, c.language) << c.stored;
  }
}

// A stored password that cannot be unprotected loads as empty with the reason,
// and saving without a new password keeps it; once the key is back it loads.
// The FTP and the mail password are handled alike, each on its own.
TEST_F(SettingsIoTest, AStoredPasswordThatCannotBeReadIsKept) {
  const std::string savedConfig = std::getenv("XDG_CONFIG_HOME");
  // breakKey makes the key unusable and mendKey undoes exactly that, so the two have to be called
  // in pairs with the same path.
  const struct {
    const char* name;
    std::function<void(const std::string& key)> breakKey;
    std::function<void(const std::string& key)> mendKey;
  } cases[] = {
      {"key file missing", [](const std::string& key) { std::filesystem::rename(key, key + ".away"); },
       [](const std::string& key) { std::filesystem::rename(key + ".away", key); }},
      {"key file group-readable", [](const std::string& key) { ::chmod(key.c_str(), 0640); },
       [](const std::string& key) { ::chmod(key.c_str(), 0600); }},
      {"settings of another account",
       [](const std::string& key) {
         // The real key is set aside and another of 32 bytes takes its place with a proper mode:
         // the file is acceptable, but it doesn't fit the stored passwords. Mending renames the
         // real key over it.
         std::filesystem::rename(key, key + ".own");
         tests::WriteFile(key, std::string(32, 'o'));
         ::chmod(key.c_str(), 0600);
       },
       [](const std::string& key) { std::filesystem::rename(key + ".own", key); }},
  };
  // Reads the value as it stands in the file, still protected, so a kept password can be told from
  // one that was written again.
  const auto storedFtp = [] {
    return platform::GetPrivateProfileString("FTP Option", "Password", "", 4096, settings::kSettingsFile);
  };
  const auto storedMail = [] {
    return platform::GetPrivateProfileString("Mail Option", "Mail Password", "", 4096, settings::kSettingsFile);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each way of breaking, so no key from the case before is found.
    tests::TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const std::string key = config.path() + "/tavek/secret.key";
    MainSettings s;
    s.m_strFtpPassword = "secret";
    s.m_strMailPassword = "mail secret";
    // This save also brings the key file into being, which breakKey then needs.
    WriteSettings(s);
    std::string ftp = storedFtp();
    std::string mail = storedMail();
    ASSERT_EQ(ftp.front(), '!');
    ASSERT_EQ(mail.front(), '!');

    // From here on the stored passwords are intact but can't be opened.
    c.breakKey(key);
    ::testing::internal::CaptureStderr();
    MainSettings loaded = Loaded();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded.m_strFtpPassword, "");
    EXPECT_EQ(loaded.m_strMailPassword, "");
    // The message names the key file, so the user can see what has to be mended.
    EXPECT_NE(loaded.m_strPasswordProblem.find(key), std::string::npos) << loaded.m_strPasswordProblem;
    EXPECT_NE(loaded.m_strMailPasswordProblem.find(key), std::string::npos) << loaded.m_strMailPasswordProblem;
    loaded.m_strFtpAccount = "changed";
    // An empty password normally empties the stored one, as a save of fresh settings shows. These
    // settings were loaded with a password problem, so their empty fields must leave both stored
    // values alone, while the account is still saved.
    WriteSettings(loaded);
    EXPECT_EQ(storedFtp(), ftp);
    EXPECT_EQ(storedMail(), mail);
    EXPECT_NE(Ini().find("Account=changed\r\n"), std::string::npos);

    c.mendKey(key);
    EXPECT_EQ(Loaded().m_strFtpPassword, "secret");
    EXPECT_EQ(Loaded().m_strMailPassword, "mail secret");
    EXPECT_EQ(Loaded().m_strPasswordProblem, "");
    EXPECT_EQ(Loaded().m_strMailPasswordProblem, "");

    // A password typed meanwhile replaces the stored one, where it can be
    // protected (a group-readable key is refused for that too); the other
    // password, not typed, stays as it was stored.
    for (const bool typeFtp : {true, false}) {
      c.breakKey(key);
      ::testing::internal::CaptureStderr();
      loaded = Loaded();
      (typeFtp ? loaded.m_strFtpPassword : loaded.m_strMailPassword) = "typed";
      WriteSettings(loaded);
      ::testing::internal::GetCapturedStderr();
      // With the key missing or foreign a typed password can still be protected; with the
      // group-readable key it is refused and the old value stays.
      const bool protectable = std::string(c.name) != "key file group-readable";
      // Changed exactly when this password was the typed one and could be protected; in all other
      // cases the bytes must be the same.
      EXPECT_EQ(storedFtp() != ftp, typeFtp && protectable) << typeFtp;
      EXPECT_EQ(storedMail() != mail, !typeFtp && protectable) << typeFtp;
      // The original key comes back before the save below, so the passwords are protected with the
      // key that the next round breaks.
      c.mendKey(key);
      // Back to the passwords first stored, for the next round.
      s.m_strFtpPassword = "secret";
      s.m_strMailPassword = "mail secret";
      WriteSettings(s);
      // Read again, since protecting the same password anew may give other bytes than before.
      ftp = storedFtp();
      mail = storedMail();
    }
  }
  setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

// The published-address keys: a file without them means the adapter address
// and the router methods; stored values read back; a choice out of range reads
// as 0; a list the user emptied stays empty.
TEST_F(SettingsIoTest, AddressKeysReadTheirDefaultsAndStoredValues) {
  struct Case {
    const char* stored;
    int source;
    const char* methods;
    const char* stun;
    int temporary;
  };
  // A missing method list takes the default, but one that is present and empty stays empty: the
  // user switched the methods off. The source knows 0 and 1 here, so 2 falls to 0, as does -1 for
  // the temporary flag.
  const Case cases[] = {
      {"", 0, "upnp;natpmp", "", 0},
      {"Address Source=1\r\nPublic Address Methods=stun;http\r\nSTUN Server=stun.example.net:3478\r\n"
       "IPv6 Temporary=1\r\n",
       1, "stun;http", "stun.example.net:3478", 1},
      {"Address Source=2\r\nIPv6 Temporary=-1\r\n", 0, "upnp;natpmp", "", 0},
      {"Public Address Methods=\r\n", 0, "", "", 0},
  };
  for (const Case& c : cases) {
    SetIni(std::string("[Others Option]\r\n") + c.stored);
    const MainSettings loaded = Loaded();
    EXPECT_EQ(loaded.m_nAddressSource, c.source) << c.stored;
    EXPECT_EQ(loaded.m_strPublicMethods, c.methods) << c.stored;
    EXPECT_EQ(loaded.m_strStunServer, c.stun) << c.stored;
    EXPECT_EQ(loaded.m_bIpv6Temporary, c.temporary) << c.stored;
  }
}

// The OAuth keys: after the existing keys of "Mail Option", the client secret
// and the refresh token in the protected form, read back as they were; a file
// without them reads as before (no OAuth, nothing set).
TEST_F(SettingsIoTest, TheOAuthKeysFollowTheMailKeysAndKeepTheirSecretsProtected) {
  MainSettings s = Distinct();
  // 2 is the login choice for OAuth, next to 0 for none and 1 for a password.
  s.m_bMailAuth = 2;
  s.m_nOAuthProvider = 1;
  s.m_strOAuthAuthorizeUrl = "https://idp.example.jp/authorize";
  s.m_strOAuthTokenUrl = "https://idp.example.jp/token";
  s.m_strOAuthDeviceUrl = "https://idp.example.jp/device";
  s.m_strOAuthScope = "smtp offline_access";
  s.m_strOAuthClientId = "0a1b2c3d-client";
  s.m_strOAuthClientSecret = "client-secret-value";
  s.m_strOAuthTokenCommand = "oauth-helper --account taro";
  // Far longer than the 199 bytes to which other text values are cut; the token has to come back
  // whole, so its read needs more room.
  s.m_strOAuthRefreshToken = std::string(1800, 'r');  // a long refresh token, as one provider hands out
  WriteSettings(s);
  const std::string ini = Ini();
  EXPECT_NE(ini.find("Mail Certificate=\r\nOAuth Provider=1\r\nOAuth Authorize URL=https://idp.example.jp/authorize\r\n"
                     "OAuth Token URL=https://idp.example.jp/token\r\nOAuth Device URL=https://idp.example.jp/device\r\n"
                     "OAuth Scope=smtp offline_access\r\nOAuth Client ID=0a1b2c3d-client\r\nOAuth Client Secret=!"),
            std::string::npos)
      << ini;
  // The command line between the two secrets is stored as plain text; only the client secret and
  // the refresh token get the "!" form.
  EXPECT_NE(ini.find("\r\nOAuth Token Command=oauth-helper --account taro\r\nOAuth Refresh Token=!"), std::string::npos);
  EXPECT_EQ(ini.find("client-secret-value"), std::string::npos);
  // A short run of the letter is enough to find the token, even if only a part of it were written
  // in plain form.
  EXPECT_EQ(ini.find("rrrrrrrr"), std::string::npos);
  const MainSettings loaded = Loaded();
  EXPECT_EQ(loaded.m_bMailAuth, 2);
  EXPECT_EQ(loaded.m_nOAuthProvider, 1);
  EXPECT_EQ(loaded.m_strOAuthClientSecret, "client-secret-value");
  EXPECT_EQ(loaded.m_strOAuthRefreshToken, s.m_strOAuthRefreshToken);
  EXPECT_EQ(loaded.m_strOAuthTokenCommand, s.m_strOAuthTokenCommand);

  // A file with a password login and no OAuth keys: the login choice must stay 1, and the provider
  // and the OAuth texts must come up unset.
  SetIni("[Mail Option]\r\nMail Check=1\r\nMail Auth=1\r\nMail Account=taro\r\n");
  const MainSettings old = Loaded();
  EXPECT_EQ(old.m_bMailAuth, 1);
  EXPECT_EQ(old.m_nOAuthProvider, 0);
  EXPECT_TRUE(old.m_strOAuthClientId.empty());
  EXPECT_TRUE(old.m_strOAuthRefreshToken.empty());
  EXPECT_TRUE(old.m_strOAuthTokenCommand.empty());
}

}  // namespace
