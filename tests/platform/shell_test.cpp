// Starting registered programs: the parameters split as a shell splits words,
// a real program started directly in its working directory, documents handed
// to xdg-open, and launches that cannot work starting nothing.
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/system/shell_words.h"
#include "platform/text.h"
#include "support/marker_program.h"
#include "support/modal.h"
#include "support/temp_dir.h"

using platform::ShellExecute;
using platform::SplitShellWords;
using platform::text::Sjis;
using Words = std::vector<std::string>;

namespace {

TEST(SplitShellWords, QuotesAndBackslashesAsAShellTakesThemAndNothingExpanded) {
  struct Case {
    std::string text;
    Words expected;
  };
  const Case cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"a b\tc\nd", {"a", "b", "c", "d"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {"'two words' \"and three more\"", {"two words", "and three more"}},
      {"pre'mid dle'post", {"premid dlepost"}},
      {"'' \"\" x", {"", "", "x"}},
      {"it\\'s a\\ b", {"it's", "a b"}},
      {"'back\\slash' \"q\\\"uote\" \"\\$x \\\\ \\a\"", {"back\\slash", "q\"uote", "$x \\ \\a"}},
      {"\"single ' inside\" 'double \" inside'", {"single ' inside", "double \" inside"}},
      {"$HOME ~ *.txt `date` a|b;c&d #e", {"$HOME", "~", "*.txt", "`date`", "a|b;c&d", "#e"}},
      {"line\\\ncontinued end\\", {"linecontinued", "end\\"}},
      {"日本語 'ファイル 名'", {"日本語", "ファイル 名"}},
  };
  for (const Case& c : cases) {
    const std::optional<Words> words = SplitShellWords(c.text);
    ASSERT_TRUE(words.has_value()) << c.text;
    EXPECT_EQ(*words, c.expected) << c.text;
  }
  for (const char* unclosed : {"'open", "a \"open", "\"esc\\\""}) {
    EXPECT_FALSE(SplitShellWords(unclosed).has_value()) << unclosed;
  }
}

class Launch : public ::testing::Test {
 protected:
  Launch() {
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(work);
    tests::InstallMarkerProgram(program);
  }
  tests::CurrentDirectory cwd;
  tests::TempDir other;
  const std::string bin = other.file("bin");
  const std::string work = other.file("作業 dir");
  const std::string program = bin + "/marker program";
};

bool Gone(int pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

TEST_F(Launch, AnExecutableRunsDirectlyWithItsWordsInItsWorkingDirectoryAndIsReaped) {
  ASSERT_TRUE(ShellExecute(platform::text::FromUtf8(program), Sjis("one 'two three' \"$HOME\" *  日本"),
                           platform::text::FromUtf8(work), SW_SHOWMAXIMIZED));
  ASSERT_TRUE(tests::WaitForMarkerRuns(program, 1));
  const tests::MarkerRun run = tests::MarkerRuns(program).at(0);
  EXPECT_EQ(run.cwd, work);
  EXPECT_EQ(run.args, (Words{"one", "two three", "$HOME", "*", "日本"}));
  // Ended and collected: no zombie is left behind.
  EXPECT_TRUE(tests::WaitFor([&] { return Gone(run.pid); }, 10000)) << run.pid;
}

TEST_F(Launch, ItReturnsWhileTheProgramRunsAndAnEmptyDirectoryMeansTheCurrentOne) {
  ASSERT_TRUE(ShellExecute(platform::text::FromUtf8(program), "--hold", "", SW_SHOWNORMAL));
  ASSERT_TRUE(tests::WaitForMarkerRuns(program, 1));
  const tests::MarkerRun run = tests::MarkerRuns(program).at(0);
  EXPECT_EQ(run.cwd, cwd.path());
  EXPECT_FALSE(Gone(run.pid));  // still waiting for its release
  tests::WriteFile(program + ".release", "");
  EXPECT_TRUE(tests::WaitFor([&] { return Gone(run.pid); }, 10000));
}

TEST_F(Launch, ABareNameIsLookedForInTheCurrentDirectoryThenOnPath) {
  tests::InstallMarkerProgram(bin + "/tavek-on-path");
  tests::InstallMarkerProgram(cwd.file("tavek-here"));
  tests::PathPrefix path(bin);
  ASSERT_TRUE(ShellExecute("tavek-on-path", "a", platform::text::FromUtf8(work), SW_SHOWNORMAL));
  ASSERT_TRUE(ShellExecute("tavek-here", "b", "", SW_SHOWNORMAL));
  ASSERT_TRUE(tests::WaitForMarkerRuns(bin + "/tavek-on-path", 1));
  ASSERT_TRUE(tests::WaitForMarkerRuns(cwd.file("tavek-here"), 1));
  EXPECT_EQ(tests::MarkerRuns(bin + "/tavek-on-path").at(0).args, Words{"a"});
  EXPECT_EQ(tests::MarkerRuns(cwd.file("tavek-here")).at(0).args, Words{"b"});
}

TEST_F(Launch, AnythingElseIsOpenedWithXdgOpenWithoutTheParameters) {
  const std::string opener = bin + "/xdg-open";
  tests::InstallMarkerProgram(opener);
  tests::PathPrefix path(bin);
  tests::WriteFile(cwd.file("notes.txt"), "text");
  tests::WriteFile(work + "/Report.TXT", "text");
  ASSERT_TRUE(ShellExecute("notes.txt", "ignored", platform::text::FromUtf8(work), SW_SHOWMINIMIZED));
  ASSERT_TRUE(tests::WaitForMarkerRuns(opener, 1));
  // A name in other letter case is the file that exists; a URL goes as it is.
  ASSERT_TRUE(ShellExecute(platform::text::FromUtf8(work + "/report.txt"), "", "", SW_SHOWNORMAL));
  ASSERT_TRUE(ShellExecute("https://example.org/", "", "", SW_SHOWNORMAL));
  ASSERT_TRUE(tests::WaitForMarkerRuns(opener, 3));
  std::vector<Words> args;
  for (const tests::MarkerRun& run : tests::MarkerRuns(opener)) args.push_back(run.args);
  std::vector<Words> expected{{cwd.file("notes.txt")}, {work + "/Report.TXT"}, {"https://example.org/"}};
  std::sort(args.begin(), args.end());  // the three run side by side
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(args, expected);
  EXPECT_EQ(tests::MarkerRuns(opener).at(0).cwd, work);
}

TEST_F(Launch, ALaunchThatCannotWorkStartsNothing) {
  // Executable but neither a binary nor a script with #!: never handed to a shell.
  const std::string noShebang = bin + "/no-shebang";
  tests::WriteFile(noShebang, "touch '" + cwd.file("ran") + "'\n");
  ::chmod(noShebang.c_str(), 0755);
  EXPECT_FALSE(ShellExecute(platform::text::FromUtf8(noShebang), "", "", SW_SHOWNORMAL));
  EXPECT_FALSE(ShellExecute(platform::text::FromUtf8(program), "x", platform::text::FromUtf8(other.file("gone")),
                            SW_SHOWNORMAL));
  EXPECT_FALSE(ShellExecute(platform::text::FromUtf8(program), "'unclosed", "", SW_SHOWNORMAL));
  EXPECT_FALSE(ShellExecute("", "", "", SW_SHOWNORMAL));
  {
    tests::PathPrefix path(bin);
    ::setenv("PATH", bin.c_str(), 1);  // no xdg-open anywhere
    tests::WriteFile(cwd.file("doc.txt"), "");
    EXPECT_FALSE(ShellExecute("doc.txt", "", "", SW_SHOWNORMAL));
  }
  // The one good launch after them runs: the failures left nothing in the way.
  ASSERT_TRUE(ShellExecute(platform::text::FromUtf8(program), "after", "", SW_SHOWNORMAL));
  ASSERT_TRUE(tests::WaitForMarkerRuns(program, 1));
  EXPECT_EQ(tests::MarkerRuns(program).size(), 1u);
  EXPECT_EQ(tests::MarkerRuns(program).at(0).args, Words{"after"});
  EXPECT_FALSE(std::filesystem::exists(cwd.file("ran")));
}

}  // namespace
