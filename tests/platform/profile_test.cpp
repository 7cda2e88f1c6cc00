#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "support/temp_dir.h"

namespace {

using platform::GetPrivateProfileInt;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using platform::text::Sjis;

constexpr char kIni[] = ".\\TAVEK.INI";
constexpr char kDefault[] = "(default)";

// The names in dir, sorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

using Names = std::vector<std::string>;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Settings texts the way users keep them.
const std::string kCrLfFile =
    "; tavek settings\r\n"
    "[Ftp Option]\r\n"
    "Account=bob\r\n"
    "  Pass = 'se cret' \r\n"
    "Empty=\r\n"
    "Spaces =   \r\n"
    "\r\n"
    "[Mail]\r\n"
    "To=\"a@example.com\"\r\n";

TEST(GetPrivateProfileString, ReadsSettingsFiles) {
  const struct {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
  } cases[] = {
      {"crlf", kCrLfFile, "Ftp Option", "Account", "bob"},
      {"case of names", kCrLfFile, "FTP OPTION", "account", "bob"},
      {"single quotes", kCrLfFile, "Ftp Option", "pass", "se cret"},
      {"double quotes", kCrLfFile, "mail", "to", "a@example.com"},
      {"empty value", kCrLfFile, "Ftp Option", "Empty", ""},
      {"blank value", kCrLfFile, "Ftp Option", "Spaces", ""},
      {"missing key", kCrLfFile, "Ftp Option", "Host", kDefault},
      {"key of another section", kCrLfFile, "Mail", "Account", kDefault},
      {"missing section", kCrLfFile, "News", "Account", kDefault},
      {"comment is no key", kCrLfFile, "Ftp Option", "; tavek settings", kDefault},
      {"lf", "[a]\nk=v\nx=y\n", "a", "x", "y"},
      {"crlf line in an lf file", "[a]\nk=v\r\nx=y\n", "a", "k", "v"},
      {"no line end at the end", "[a]\nk=v", "a", "k", "v"},
      {"cr at the very end", "[a]\r\nk=v\r", "a", "k", "v"},
      {"odd spacing", "  [ ftp option ]  \r\n Account =  bob  \r\n", "Ftp Option", "ACCOUNT",
       "bob"},
      {"tabs", "[a]\n\tk\t=\tv w\t\n", "a", "k", "v w"},
      {"'=' in the value", "[a]\nurl=http://x/?a=b\n", "a", "url", "http://x/?a=b"},
      {"text after the header", "[a] ; first\nk=v\n", "a", "k", "v"},
      {"line without '='", "[a]\nk\nk=v\n", "a", "k", "v"},
      {"commented key", "[a]\n;k=old\n  ; k=older\nk=new\n", "a", "k", "new"},
      {"only commented", "[a]\n;k=old\n", "a", "k", kDefault},
      {"key before any section", "k=orphan\n[a]\nx=1\n", "a", "k", kDefault},
      {"duplicate keys", "[a]\nk=first\nk=second\n", "a", "k", "first"},
      {"duplicate sections, first has it", "[a]\nk=1\n[b]\nk=2\n[A]\nk=3\n", "a", "k", "1"},
      {"duplicate sections, later has it", "[a]\nx=1\n[b]\nk=2\n[A]\nk=3\n", "a", "k", "3"},
      {"mismatched quotes", "[a]\nk=\"abc'\n", "a", "k", "\"abc'"},
      {"one quote", "[a]\nk=\"\n", "a", "k", "\""},
      {"empty quotes", "[a]\nk=''\n", "a", "k", ""},
      {"inner quotes", "[a]\nk=\"say \"hi\"\"\n", "a", "k", "say \"hi\""},
      {"kanji value", Sjis("[a]\r\n名前=日本語 ﾃｽﾄ\r\n"), "a", Sjis("名前"), Sjis("日本語 ﾃｽﾄ")},
      // ']' (0x5D) as the trail byte of ゾ does not end the section name.
      {"trail byte ]", Sjis("[ゾーン]\r\nk=v\r\n"), Sjis("ゾーン"), "k", "v"},
      // ア is 83 41 and ヂ is 83 61: the trail bytes are 'A' and 'a'.
      {"trail byte case", Sjis("[ア]\r\nk=v\r\n"), Sjis("ヂ"), "k", kDefault},
      {"trail byte case in key", Sjis("[a]\r\nア=v\r\n"), "a", Sjis("ヂ"), kDefault},
      {"empty file", "", "a", "k", kDefault},
  };
  for (const auto& c : cases) {
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("tavek.ini"), c.file);
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, kDefault, 256, kIni), c.expected) << c.name;
  }
}

TEST(GetPrivateProfileString, CutsToTheBufferSize) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\nk=abcdef\r\nq='abcdef'\r\n");
  const struct {
    std::string key;
    std::string defaultValue;
    std::size_t size;
    std::string expected;
  } cases[] = {
      {"k", "", 7, "abcdef"},
      {"k", "", 6, "abcde"},
      {"k", "", 4, "abc"},
      {"k", "", 1, ""},
      {"k", "", 0, ""},
      {"q", "", 4, "abc"},
      {"missing", "xyz  \t", 10, "xyz"},
      {"missing", "xyz  ", 3, "xy"},
      {"missing", "xyz", 0, ""},
      {"missing", "  ", 10, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPrivateProfileString("a", c.key, c.defaultValue, c.size, kIni), c.expected)
        << c.key << " size " << c.size;
  }
}

TEST(GetPrivateProfileString, MissingFileGivesTheDefault) {
  tests::CurrentDirectory cwd;
  EXPECT_EQ(GetPrivateProfileString("a", "k", "fallback ", 256, kIni), "fallback");
  EXPECT_EQ(GetPrivateProfileString("a", "k", "fallback", 256, "missing\\dir\\x.ini"), "fallback");
  EXPECT_FALSE(std::filesystem::exists(cwd.file("tavek.ini")));
}

TEST(GetPrivateProfileString, ReadsTheFileAsItIsNow) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\nk=1\r\n");
  EXPECT_EQ(GetPrivateProfileString("a", "k", "", 256, kIni), "1");
  tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\nk=2\r\n");
  EXPECT_EQ(GetPrivateProfileString("a", "k", "", 256, kIni), "2");
}

// Inside a read scope (a whole load) the file is read once: a change made
// meanwhile by someone else is seen after the scope; one's own write is seen
// at once. Nested scopes keep the outer one's reading.
TEST(ProfileReadScope, ReadsTheFileOnceAndSeesItsOwnWrites) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\nk=1\r\nn=5\r\n");
  {
    const platform::ProfileReadScope scope;
    EXPECT_EQ(GetPrivateProfileString("a", "k", "", 256, kIni), "1");
    tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\nk=2\r\nn=6\r\n");
    EXPECT_EQ(GetPrivateProfileString("a", "k", "", 256, kIni), "1");
    EXPECT_EQ(GetPrivateProfileInt("a", "n", 0, kIni), 5u);
    { const platform::ProfileReadScope inner; }
    EXPECT_EQ(GetPrivateProfileInt("a", "n", 0, kIni), 5u);
    ASSERT_TRUE(WritePrivateProfileString("a", "k", "3", kIni));
    EXPECT_EQ(GetPrivateProfileString("a", "k", "", 256, kIni), "3");
    EXPECT_EQ(GetPrivateProfileInt("a", "n", 0, kIni), 6u);  // the write read the file as it was
  }
  tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\nk=4\r\n");
  EXPECT_EQ(GetPrivateProfileString("a", "k", "", 256, kIni), "4");
}

TEST(GetPrivateProfileInt, ReadsNumbersTheWindowsWay) {
  const struct {
    std::string line;  // "" for no key at all
    unsigned int expected;
  } cases[] = {
      {"n=12", 12},
      {"n= 12 ", 12},
      {"n=0x1F", 31},
      {"n=0X1f", 31},
      {"n=102abc", 102},
      {"n=0x1Fg", 31},
      {"n=abc", 0},
      {"n=-5", 0},
      {"n=-0x10", 0},
      {"n=+7", 7},
      {"n=0", 0},
      {"n=0x", 0},
      {"n=0xg", 0},
      {"n='42'", 42},
      {"n=1 2", 1},
      {"n=4294967295", 4294967295u},
      {"n=4294967297", 1},
      {"n=0x100000005", 5},
      {"n=99999999999999999999999", 4135583743u},
      {"n=", 77},
      {"n=   ", 77},
      {"n=''", 77},
      {"", 77},
  };
  for (const auto& c : cases) {
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\n" + c.line + "\r\n");
    EXPECT_EQ(GetPrivateProfileInt("a", "n", 77, kIni), c.expected) << c.line;
  }
}

TEST(GetPrivateProfileInt, MissingFileGivesTheDefaultAsGiven) {
  tests::CurrentDirectory cwd;
  EXPECT_EQ(GetPrivateProfileInt("a", "n", 5, kIni), 5u);
  EXPECT_EQ(GetPrivateProfileInt("a", "n", -1, kIni), 0xFFFFFFFFu);
}

TEST(WritePrivateProfileString, EditsKeepEveryOtherByte) {
  const struct {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::string section;
    std::string key;
    std::string value;
    std::string after;
  } cases[] = {
      {"change in place", kCrLfFile, "FTP OPTION", "PASS", "new",
       "; tavek settings\r\n[Ftp Option]\r\nAccount=bob\r\nPass=new\r\nEmpty=\r\n"
       "Spaces =   \r\n\r\n[Mail]\r\nTo=\"a@example.com\"\r\n"},
      {"change an empty value", kCrLfFile, "ftp option", "empty", "x",
       "; tavek settings\r\n[Ftp Option]\r\nAccount=bob\r\n  Pass = 'se cret' \r\nEmpty=x\r\n"
       "Spaces =   \r\n\r\n[Mail]\r\nTo=\"a@example.com\"\r\n"},
      {"change the first of duplicates", "[a]\r\nx=1\r\n[A]\r\nk=2\r\nk=3\r\n", "a", "k", "9",
       "[a]\r\nx=1\r\n[A]\r\nk=9\r\nk=3\r\n"},
      {"change the last line without line end", "[a]\r\nk=1", "a", "k", "2", "[a]\r\nk=2"},
      {"lf file, change", "# top\n[a]\nx = 1\ny=2\n\n[b]\nz=3\n", "a", "y", "20",
       "# top\n[a]\nx = 1\ny=20\n\n[b]\nz=3\n"},
      {"lf file, add key", "# top\n[a]\nx = 1\n\n[b]\nz=3\n", "a", "w", "4",
       "# top\n[a]\nx = 1\nw=4\r\n\n[b]\nz=3\n"},
      {"add key to a section", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "A", "Zed", "3",
       "[a]\r\nx=1\r\nZed=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"add key before the next section's comment", "[a]\r\nx=1\r\n\r\n; about b\r\n[b]\r\n", "a",
       "z", "3", "[a]\r\nx=1\r\nz=3\r\n\r\n; about b\r\n[b]\r\n"},
      {"add key to an empty section", "[a]\r\n[b]\r\n", "a", "z", "3", "[a]\r\nz=3\r\n[b]\r\n"},
      {"add key to the first of duplicate sections", "[a]\r\nx=1\r\n[b]\r\n[a]\r\ny=2\r\n", "a",
       "z", "3", "[a]\r\nx=1\r\nz=3\r\n[b]\r\n[a]\r\ny=2\r\n"},
      {"add key at the end without line end", "[a]\r\nx=1", "a", "z", "3", "[a]\r\nx=1\r\nz=3\r\n"},
      {"commented key stays", "[a]\r\n;k=old\r\n", "a", "k", "new", "[a]\r\nk=new\r\n;k=old\r\n"},
      {"key before any section is not the section's", "k=orphan\r\n[s]\r\n", "s", "k", "v",
       "k=orphan\r\n[s]\r\nk=v\r\n"},
      {"new section", "[a]\r\nx=1\r\n", "New Sec", "k", "v", "[a]\r\nx=1\r\n[New Sec]\r\nk=v\r\n"},
      {"new section after a last line without line end", "[a]\r\nx=1", "b", "k", "v",
       "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"new section after a cut CR LF", "[a]\r\nx=1\r", "b", "k", "v",
       "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"new section in an lf file", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n[b]\r\nk=v\r\n"},
      {"empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"new file", std::nullopt, "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"empty value", std::nullopt, "s", "k", "", "[s]\r\nk=\r\n"},
      {"kanji", Sjis("[設定]\r\n名前=旧\r\n"), Sjis("設定"), Sjis("名前"), Sjis("表示ソフト"),
       Sjis("[設定]\r\n名前=表示ソフト\r\n")},
  };
  for (const auto& c : cases) {
    tests::CurrentDirectory cwd;
    if (c.before) tests::WriteFile(cwd.file("tavek.ini"), *c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, kIni)) << c.name;
    // An existing file is found whatever its case; a new one takes the name as written.
    const std::string name = c.before ? "tavek.ini" : "TAVEK.INI";
    EXPECT_EQ(Entries(cwd.path()), Names{name}) << c.name;
    EXPECT_EQ(tests::ReadFile(cwd.file(name)), c.after) << c.name;
  }
}

TEST(WritePrivateProfileString, WrittenValuesReadBack) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), "");
  ASSERT_TRUE(WritePrivateProfileString("s", "Name", Sjis("日本語ﾃｽﾄ"), kIni));
  ASSERT_TRUE(WritePrivateProfileString("s", "Count", "42", kIni));
  ASSERT_TRUE(WritePrivateProfileString("S", "NAME", "x", kIni));
  EXPECT_EQ(GetPrivateProfileString("s", "name", "", 256, kIni), "x");
  EXPECT_EQ(GetPrivateProfileInt("s", "count", 0, kIni), 42u);
  EXPECT_EQ(tests::ReadFile(cwd.file("tavek.ini")), "[s]\r\nName=x\r\nCount=42\r\n");
}

// The settings file holds the stored passwords: a file the program creates is
// its owner's alone, whatever the umask; a file that exists keeps its mode.
TEST(WritePrivateProfileString, KeepsTheFilesModeAndGivesNewFilesTheOwnersAlone) {
  tests::CurrentDirectory cwd;
  for (const mode_t mode : {0600u, 0644u, 0640u}) {
    tests::WriteFile(cwd.file("tavek.ini"), "[a]\r\nk=1\r\n");
    ::chmod(cwd.file("tavek.ini").c_str(), mode);
    ASSERT_TRUE(WritePrivateProfileString("a", "k", "2", kIni));
    EXPECT_EQ(ModeOf(cwd.file("tavek.ini")), mode);
  }
  for (const mode_t mask : {022u, 027u, 077u, 0u}) {
    const std::string name = "new" + std::to_string(mask) + ".ini";
    const mode_t oldMask = ::umask(mask);
    const bool written = WritePrivateProfileString("a", "k", "1", name);
    ::umask(oldMask);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(cwd.file(name)), 0600u) << "umask " << mask;
  }
}

// Whatever is found at the temporary file's name is removed and the file made
// anew: a hard link to another file, a symbolic link, a FIFO, another user's
// file. The file it led to keeps its bytes.
TEST(WritePrivateProfileString, NeverWritesThroughWhatIsFoundAtTheTemporaryName) {
  enum class Plant { HardLink, SymbolicLink, Fifo, OtherOwner };
  for (const Plant plant : {Plant::HardLink, Plant::SymbolicLink, Plant::Fifo, Plant::OtherOwner}) {
    SCOPED_TRACE(static_cast<int>(plant));
    tests::CurrentDirectory cwd;
    const std::string victim = cwd.file("victim");
    const std::string temp = cwd.file(".tavek.ini.tmp");
    tests::WriteFile(cwd.file("tavek.ini"), kCrLfFile);
    tests::WriteFile(victim, "keep\n");
    switch (plant) {
      case Plant::HardLink: ASSERT_EQ(::link(victim.c_str(), temp.c_str()), 0); break;
      case Plant::SymbolicLink: ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0); break;
      case Plant::Fifo: ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0); break;
      case Plant::OtherOwner:
        if (::geteuid() != 0) {
          std::cout << "another user's file needs root to make; not planted\n";
          continue;
        }
        tests::WriteFile(temp, "other\n");
        ASSERT_EQ(::chown(temp.c_str(), 65534, 65534), 0);
        break;
    }
    ASSERT_TRUE(WritePrivateProfileString("Ftp Option", "Account", "eve", kIni));
    EXPECT_EQ(GetPrivateProfileString("Ftp Option", "Account", "", 256, kIni), "eve");
    EXPECT_EQ(tests::ReadFile(victim), "keep\n");
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    ASSERT_EQ(::stat(cwd.file("tavek.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(Entries(cwd.path()), (Names{"tavek.ini", "victim"}));
  }
}

TEST(WritePrivateProfileString, WritesThroughASymbolicLink) {
  tests::CurrentDirectory cwd;
  std::filesystem::create_directory(cwd.file("real"));
  tests::WriteFile(cwd.file("real/settings.ini"), "[a]\r\nk=1\r\n");
  std::filesystem::create_symlink("real/settings.ini", cwd.file("tavek.ini"));
  ASSERT_TRUE(WritePrivateProfileString("a", "k", "2", kIni));
  EXPECT_TRUE(std::filesystem::is_symlink(cwd.file("tavek.ini")));
  EXPECT_EQ(tests::ReadFile(cwd.file("real/settings.ini")), "[a]\r\nk=2\r\n");
}

TEST(WritePrivateProfileString, ReadOnlyFileIsLeftAlone) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), kCrLfFile);
  ASSERT_EQ(::chmod(cwd.file("tavek.ini").c_str(), 0444), 0);
  EXPECT_FALSE(WritePrivateProfileString("Ftp Option", "Account", "eve", kIni));
  EXPECT_FALSE(WritePrivateProfileString("New", "k", "v", kIni));
  EXPECT_EQ(tests::ReadFile(cwd.file("tavek.ini")), kCrLfFile);
  EXPECT_EQ(ModeOf(cwd.file("tavek.ini")), 0444u);
  EXPECT_EQ(Entries(cwd.path()), Names{"tavek.ini"});
}

TEST(WritePrivateProfileString, FailsWhereNoFileCanBe) {
  tests::CurrentDirectory cwd;
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "v", "missing\\tavek.ini"));
  EXPECT_FALSE(std::filesystem::exists(cwd.file("missing")));
  std::filesystem::create_directory(cwd.file("tavek.ini"));
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "v", kIni));
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "v", ""));
}

class BeforeRename : public ::testing::Test {
 protected:
  void TearDown() override { platform::profile_test::SetBeforeRenameHook(nullptr); }
};

TEST_F(BeforeRename, AFailureThereLeavesTheOldFileAndNoTemporaryFile) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), kCrLfFile);
  int calls = 0;
  platform::profile_test::SetBeforeRenameHook([&] {
    ++calls;
    return false;
  });

  EXPECT_FALSE(WritePrivateProfileString("Ftp Option", "Account", "eve", kIni));
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "v", "new.ini"));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(tests::ReadFile(cwd.file("tavek.ini")), kCrLfFile);
  EXPECT_EQ(Entries(cwd.path()), Names{"tavek.ini"});
}

TEST_F(BeforeRename, AProcessDyingThereLeavesTheOldFile) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), kCrLfFile);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::profile_test::SetBeforeRenameHook([]() -> bool { ::_exit(0); });
    WritePrivateProfileString("Ftp Option", "Account", "eve", kIni);
    ::_exit(1);  // the hook was not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(tests::ReadFile(cwd.file("tavek.ini")), kCrLfFile);
  // The dead process left its complete temporary file beside the old one.
  const Names entries = Entries(cwd.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].rfind(".tavek.ini.", 0), 0u) << entries[0];
  EXPECT_EQ(entries[0], ".tavek.ini.tmp");
  EXPECT_NE(tests::ReadFile(cwd.file(entries[0])).find("\r\nAccount=eve\r\n"), std::string::npos);

  // The next write takes the place of the stale temporary file: none is left.
  platform::profile_test::SetBeforeRenameHook(nullptr);
  ASSERT_TRUE(WritePrivateProfileString("Ftp Option", "Account", "ann", kIni));
  EXPECT_EQ(Entries(cwd.path()), Names{"tavek.ini"});
  EXPECT_EQ(GetPrivateProfileString("Ftp Option", "Account", "", 256, kIni), "ann");
}

TEST_F(BeforeRename, ABatchIsOneReplaceOrNone) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("tavek.ini"), kCrLfFile);
  const platform::ProfileEntry entries[] = {
      {"Ftp Option", "Account", "eve"}, {"Ftp Option", "Host", "h"}, {"New", "k", "v"}};
  int calls = 0;
  bool fail = true;
  platform::profile_test::SetBeforeRenameHook([&] {
    ++calls;
    return !fail;
  });
  EXPECT_FALSE(platform::WritePrivateProfileStrings(entries, kIni));
  EXPECT_EQ(tests::ReadFile(cwd.file("tavek.ini")), kCrLfFile);
  EXPECT_EQ(Entries(cwd.path()), Names{"tavek.ini"});

  fail = false;
  calls = 0;
  EXPECT_TRUE(platform::WritePrivateProfileStrings(entries, kIni));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GetPrivateProfileString("New", "k", "", 256, kIni), "v");
  EXPECT_EQ(GetPrivateProfileString("Ftp Option", "Host", "", 256, kIni), "h");
}

// A batch gives exactly the bytes that one write per entry gives, on files as
// users keep them.
TEST(WritePrivateProfileStrings, GivesTheBytesOfOneWritePerEntry) {
  const std::optional<std::string> files[] = {
      std::nullopt,
      "",
      kCrLfFile,
      "k=orphan\r\n; comment\r\n[Ftp Option]\r\nAccount=1\r\n[other]\r\nx=1\r\n[FTP OPTION]\r\nAccount=2\r\nAccount=3",
      "# lf\n[Mail]\nTo=a\n\n; about b\n[b]\nz=3\n",
      Sjis("[設定]\r\n名前=旧\r\n[Ftp Option]\r\n;Account=old\r\nPass=x\r"),
  };
  const std::vector<platform::ProfileEntry> entries = {
      {"Ftp Option", "Account", "eve"},  {"ftp option", "Pass", " two words "},
      {"Mail", "To", "b@example.com"},   {"Mail", "Cc", ""},
      {"New Sec", "k", "v"},             {Sjis("設定"), Sjis("名前"), Sjis("表示ソフト")},
      {"New Sec", "k", "second"},        {"ftp OPTION", "account", "\"quoted\""},
  };
  for (const auto& before : files) {
    tests::TempDir one, batch;
    for (const tests::TempDir* dir : {&one, &batch}) {
      if (before) tests::WriteFile(dir->file("TAVEK.INI"), *before);
    }
    for (const auto& e : entries) {
      ASSERT_TRUE(WritePrivateProfileString(e.section, e.key, e.value, one.file("TAVEK.INI")));
    }
    ASSERT_TRUE(platform::WritePrivateProfileStrings(entries, batch.file("TAVEK.INI")));
    EXPECT_EQ(tests::ReadFile(batch.file("TAVEK.INI")), tests::ReadFile(one.file("TAVEK.INI")))
        << before.value_or("(no file)");
    EXPECT_EQ(Entries(batch.path()), Names{"TAVEK.INI"});
  }
}

// Blanks at the ends of a value and enclosing quotes would be dropped by the
// reader: the writer encloses such a value in double quotes.
TEST(WritePrivateProfileString, ValuesWithBlanksOrQuotesReadBackAsWritten) {
  const struct {
    std::string value;
    std::string line;
  } cases[] = {
      {" taro", "k=\" taro\""},
      {"pub ", "k=\"pub \""},
      {"\tboth\t", "k=\"\tboth\t\""},
      {"\"q\"", "k=\"\"q\"\""},
      {"'s'", "k=\"'s'\""},
      {"in side", "k=in side"},
      {"\"open", "k=\"open"},
      {"a\"b\"", "k=a\"b\""},
      {"\"", "k=\""},
      {" ", "k=\" \""},
      {"", "k="},
  };
  for (const auto& c : cases) {
    tests::CurrentDirectory cwd;
    ASSERT_TRUE(WritePrivateProfileString("s", "k", c.value, kIni));
    EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), "[s]\r\n" + c.line + "\r\n") << c.value;
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", 256, kIni), c.value);
  }
}

TEST(WritePrivateProfileString, ConcurrentWritersLoseNoKey) {
  tests::CurrentDirectory cwd;
  constexpr int kKeys = 20;
  const auto writer = [](const char* prefix) {
    for (int i = 0; i < kKeys; ++i) {
      EXPECT_TRUE(WritePrivateProfileString("s", prefix + std::to_string(i), "v", kIni));
    }
  };
  std::thread a(writer, "a");
  std::thread b(writer, "b");
  a.join();
  b.join();
  for (const char* prefix : {"a", "b"}) {
    for (int i = 0; i < kKeys; ++i) {
      EXPECT_EQ(GetPrivateProfileString("s", prefix + std::to_string(i), "", 256, kIni), "v");
    }
  }
}

}  // namespace
