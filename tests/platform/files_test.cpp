#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/profile.h"
#include "platform/text.h"
#include "support/temp_dir.h"

namespace {

using platform::files::File;
using platform::files::OpenMode;
using platform::text::Sjis;

TEST(NativePath, ResolvesNamesWrittenWithOtherCaseAndBackslashes) {
  tests::CurrentDirectory cwd;
  std::filesystem::create_directories(cwd.file("Dir/Sub"));
  std::filesystem::create_directories(cwd.file("表"));
  tests::WriteFile(cwd.file("tavek.ini"), "x");
  tests::WriteFile(cwd.file("Dir/Sub/Log.txt"), "x");
  tests::WriteFile(cwd.file("表/ソフト.TXT"), "x");
  tests::WriteFile(cwd.file("a.txt"), "lower");
  tests::WriteFile(cwd.file("A.txt"), "upper");

  const struct {
    std::string name;  // CP932
    std::string native;
  } cases[] = {
      {".\\TAVEK.INI", "./tavek.ini"},
      {"TAVEK.INI", "tavek.ini"},
      {"tavek.ini", "tavek.ini"},
      {"dir\\SUB\\log.TXT", "Dir/Sub/Log.txt"},
      {"./dir/sub/", "./Dir/Sub/"},
      // A name that is nowhere keeps the letters it was written with, below the
      // part of the path that does resolve.
      {"DIR\\new.ini", "Dir/new.ini"},
      {"NoDir\\New.ini", "NoDir/New.ini"},
      {".\\new.ini", "./new.ini"},
      // Both spellings exist: the exact one wins, otherwise the first in byte order.
      {"a.txt", "a.txt"},
      {"A.TXT", "A.txt"},
      // The trail byte of 表 is 0x5C; it is not a path separator.
      {Sjis("表\\ソフト.txt"), "表/ソフト.TXT"},
      {cwd.path() + "\\DIR\\sub", cwd.path() + "/Dir/Sub"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::files::NativePath(c.name), c.native) << c.name;
  }
}

TEST(CurrentDirectory, IsReportedAsCp932AndNatively) {
  tests::CurrentDirectory cwd;
  const std::string sub = std::filesystem::canonical(cwd.path()).string() + "/日本語";
  std::filesystem::create_directory(sub);

  ASSERT_TRUE(platform::files::SetCurrentDirectoryNative(sub));
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), sub);
  EXPECT_EQ(platform::files::GetCurrentDirectory(), Sjis(sub));
  EXPECT_FALSE(platform::files::SetCurrentDirectoryNative(sub + "/missing"));
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), sub);
}

TEST(ReadAtMost, ReturnsAtMostTheFirstNBytes) {
  tests::CurrentDirectory cwd;
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  tests::WriteFile(cwd.file("big.bin"), big);
  tests::WriteFile(cwd.file("small.txt"), "hello");
  tests::WriteFile(cwd.file("empty.txt"), "");

  const struct {
    std::string name;
    std::size_t n;
    std::string expected;
  } cases[] = {
      {"small.txt", 3, "hel"},
      {"small.txt", 5, "hello"},
      {"small.txt", 100, "hello"},
      {"small.txt", 0, ""},
      {"empty.txt", 10, ""},
      {"big.bin", 150000, big.substr(0, 150000)},  // more than one read
      {"big.bin", 1000000, big},
      {".\\SMALL.TXT", 100, "hello"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto data = platform::files::ReadAtMost(c.name, c.n, &error);
    ASSERT_TRUE(data.has_value()) << c.name << ": " << error;
    EXPECT_EQ(*data, c.expected) << c.name << " n=" << c.n;
  }
}

TEST(ReadAtMost, MissingFileGivesTheSystemsReason) {
  tests::CurrentDirectory cwd;
  std::string error;
  EXPECT_EQ(platform::files::ReadAtMost("missing.txt", 10, &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error, platform::text::FromUtf8(std::strerror(ENOENT)));
  // The error argument is optional.
  EXPECT_EQ(platform::files::ReadAtMost("missing.txt", 10), std::nullopt);
}

TEST(File, ReadWriteCreateCreatesAMissingFileEmpty) {
  tests::CurrentDirectory cwd;
  const mode_t oldMask = ::umask(027);
  File file = File::Open("New.log", OpenMode::ReadWriteCreate);
  ::umask(oldMask);
  ASSERT_TRUE(file.IsOpen());
  struct stat st;
  ASSERT_EQ(::stat(cwd.file("New.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(File, ReadWriteCreateKeepsAnExistingFile) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("log.txt"), "line1\r\n");

  File file = File::Open(".\\LOG.TXT", OpenMode::ReadWriteCreate);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Read(100), "line1\r\n");
  ASSERT_TRUE(file.SeekToEnd());
  ASSERT_TRUE(file.Write("line2\r\n"));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(tests::ReadFile(cwd.file("log.txt")), "line1\r\nline2\r\n");
  EXPECT_FALSE(std::filesystem::exists(cwd.file("LOG.TXT")));
}

TEST(File, TruncateThenWriteReplacesTheContents) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("data.txt"), std::string(5000, 'o'));
  std::string replacement(300000, '\0');
  for (std::size_t i = 0; i < replacement.size(); ++i) replacement[i] = static_cast<char>(i * 7);

  File file = File::Open("data.txt", OpenMode::ReadWriteCreate);
  ASSERT_TRUE(file.IsOpen());
  ASSERT_TRUE(file.SeekToEnd());
  ASSERT_TRUE(file.Truncate());
  EXPECT_EQ(file.Read(10), "");
  ASSERT_TRUE(file.Write(replacement));
  file.Close();
  EXPECT_EQ(tests::ReadFile(cwd.file("data.txt")), replacement);
}

TEST(File, ReadOnlyNeedsAnExistingFileAndDoesNotWrite) {
  tests::CurrentDirectory cwd;
  std::string error;
  File missing = File::Open("missing.txt", OpenMode::ReadOnly, &error);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(error, platform::text::FromUtf8(std::strerror(ENOENT)));
  EXPECT_FALSE(std::filesystem::exists(cwd.file("missing.txt")));
  EXPECT_EQ(missing.Read(10), "");
  EXPECT_FALSE(missing.Write("x"));
  EXPECT_FALSE(missing.SeekToEnd());

  tests::WriteFile(cwd.file("kept.txt"), "kept");
  File file = File::Open("kept.txt", OpenMode::ReadOnly);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_FALSE(file.Write("x"));
  EXPECT_FALSE(file.Truncate());
  EXPECT_EQ(file.Read(100), "kept");
  EXPECT_EQ(tests::ReadFile(cwd.file("kept.txt")), "kept");
}

TEST(File, MovingHandsOverTheOpenFile) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("a.txt"), "abc");
  File a = File::Open("a.txt", OpenMode::ReadOnly);
  File b = std::move(a);
  EXPECT_FALSE(a.IsOpen());
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(b.Read(1), "a");
  File c;
  c = std::move(b);
  EXPECT_FALSE(b.IsOpen());
  EXPECT_EQ(c.Read(10), "bc");
}

// Runs check in a child process with a watchdog: a call that blocks for ever
// ends the child by SIGALRM instead of hanging the test. True when check held.
bool HoldsWithoutHanging(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A template, a mail text, MAIL.LST or TAVEK.INI that is a FIFO (which blocks
// an open until a writer comes) or a directory is refused at once, with a reason
// for the message box.
TEST(NonRegularFiles, AreRefusedAtOnceWithAReason) {
  const struct {
    const char* user;
    std::string name;
    std::function<bool(const std::string&)> refused;
  } users[] = {
      {"template or mail text", "page.html",
       [](const std::string& name) {
         std::string error;
         return !platform::files::ReadAtMost(name, 100, &error) && !error.empty();
       }},
      {"MAIL.LST, read and write", "MAIL.LST",
       [](const std::string& name) {
         std::string error;
         return !File::Open(name, OpenMode::ReadWriteCreate, &error).IsOpen() && !error.empty();
       }},
      {"MAIL.LST, read only", "MAIL.LST",
       [](const std::string& name) {
         std::string error;
         return !File::Open(name, OpenMode::ReadOnly, &error).IsOpen() && !error.empty();
       }},
      {"TAVEK.INI", "TAVEK.INI",
       [](const std::string& name) {
         return platform::GetPrivateProfileString("s", "k", "none", 100, ".\\" + name) == "none" &&
                !platform::WritePrivateProfileString("s", "k", "v", ".\\" + name);
       }},
  };
  const struct {
    const char* kind;
    std::function<bool(const std::string&)> make;
  } kinds[] = {
      {"fifo", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
      {"directory", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }},
  };
  for (const auto& kind : kinds) {
    for (const auto& user : users) {
      tests::CurrentDirectory cwd;
      ASSERT_TRUE(kind.make(cwd.file(user.name)));
      EXPECT_TRUE(HoldsWithoutHanging([&] { return user.refused(user.name); })) << user.user << ", " << kind.kind;
      struct stat st {};
      EXPECT_EQ(::lstat(cwd.file(user.name).c_str(), &st), 0);
      EXPECT_FALSE(S_ISREG(st.st_mode)) << "replaced: " << user.user << ", " << kind.kind;
    }
  }
}

}  // namespace
