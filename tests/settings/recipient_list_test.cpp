#include "settings/recipient_list.h"

#include <gtest/gtest.h>

#include "platform/text.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using settings::AppendRecipient;
using settings::DeleteRecipient;
using settings::ReadRecipientAt;
using settings::ReadRecipientList;
using Lines = std::vector<std::string>;

class RecipientListTest : public ::testing::Test {
 protected:
  std::string Path() const { return cwd_.file("MAIL.LST"); }
  void Write(const std::string& bytes) const { tests::WriteFile(Path(), bytes); }
  std::string Contents() const { return tests::ReadFile(Path()); }
  bool Exists() const { return std::filesystem::exists(Path()); }

  static Lines List() {
    std::string error;
    std::optional<Lines> list = ReadRecipientList(&error);
    EXPECT_TRUE(list.has_value()) << error;
    return list.value_or(Lines{"<failed>"});
  }

  tests::CurrentDirectory cwd_;
};

// u0000@example.jp\r\n ... : 18 bytes a line, so 1137 whole lines fit the limit and
// line 1138 is cut after its first 14 bytes.
std::string LongList() {
  std::string text;
  char line[32];
  for (int i = 0; i < 1200; ++i) {
    std::snprintf(line, sizeof line, "u%04d@example.jp\r\n", i);
    text += line;
  }
  return text;
}

TEST_F(RecipientListTest, MissingFileIsCreatedEmpty) {
  ASSERT_FALSE(Exists());
  EXPECT_EQ(List(), Lines{});
  EXPECT_TRUE(Exists());
  EXPECT_EQ(Contents(), "");
}

TEST_F(RecipientListTest, ListsLinesUpToTheFirstEmptyOne) {
  struct Case {
    std::string file;
    Lines list;
  };
  const Case cases[] = {
      {"", {}},
      {"a@x.jp\r\nb@y.jp\r\n", {"a@x.jp", "b@y.jp"}},
      {"a@x.jp\nb@y.jp\n", {"a@x.jp", "b@y.jp"}},
      {"a@x.jp\r\n\nb@y.jp\r\n", {"a@x.jp"}},           // an empty line ends the list
      {"a@x.jp\r\n\n", {"a@x.jp"}},
      {"\na@x.jp\r\n", {}},
      {"a@x.jp\r\n\r\nb@y.jp\r\n", {"a@x.jp", "", "b@y.jp"}},  // a CR-only line is not empty
      {"a@x.jp\r\nb@y.jp", {"a@x.jp", "b@y.jp"}},       // last line without line end
      {"a@x.jp\rjunk\r\n", {"a@x.jp"}},                 // up to the first CR
      {"\x83\x5C@x.jp\r\n", {"\x83\x5C@x.jp"}},
  };
  for (const Case& c : cases) {
    Write(c.file);
    EXPECT_EQ(List(), c.list) << c.file;
  }
}

TEST_F(RecipientListTest, OnlyTheFirst20480BytesCount) {
  Write(LongList());
  const Lines list = List();
  ASSERT_EQ(list.size(), 1138u);
  EXPECT_EQ(list[0], "u0000@example.jp");
  EXPECT_EQ(list[1136], "u1136@example.jp");
  EXPECT_EQ(list[1137], "u1137@example.");
  EXPECT_EQ(ReadRecipientAt(1137), "u1137@example.");
  EXPECT_EQ(ReadRecipientAt(1150), "");

  // A deletion takes out its line alone: the lines past the readers' limit
  // stay, the one that the limit cuts included. They come 18 bytes further
  // into view, which the list handed back says, as every reader now sees it.
  Lines listed;
  ASSERT_TRUE(DeleteRecipient(0, nullptr, &listed));
  EXPECT_EQ(Contents(), LongList().substr(18));
  ASSERT_EQ(listed.size(), 1138u);
  EXPECT_EQ(listed[0], "u0001@example.jp");
  EXPECT_EQ(listed[1136], "u1137@example.jp");
  EXPECT_EQ(listed[1137], "u1138@example.");
  EXPECT_EQ(List(), listed);
  EXPECT_EQ(ReadRecipientAt(1137), "u1138@example.");

  // Deleting the cut line takes all of it, the part past the limit included.
  ASSERT_TRUE(DeleteRecipient(1137, nullptr, &listed));
  EXPECT_EQ(Contents(), LongList().substr(18, 1137 * 18) + LongList().substr(1139 * 18));
  EXPECT_EQ(listed.back(), "u1139@example.");
  EXPECT_EQ(List(), listed);
}

TEST_F(RecipientListTest, AppendWritesAtTheEnd) {
  ASSERT_TRUE(AppendRecipient("a@x.jp"));
  EXPECT_EQ(Contents(), "a@x.jp\r\n");
  ASSERT_TRUE(AppendRecipient("a@x.jp"));  // duplicates are not checked
  EXPECT_EQ(Contents(), "a@x.jp\r\na@x.jp\r\n");

  // A last line without its line end gets one before the new address, so the
  // two addresses do not run together.
  Write("a@x.jp");
  ASSERT_TRUE(AppendRecipient("b@y.jp"));
  EXPECT_EQ(Contents(), "a@x.jp\r\nb@y.jp\r\n");
  Write("a@x.jp\n");
  ASSERT_TRUE(AppendRecipient("b@y.jp"));
  EXPECT_EQ(Contents(), "a@x.jp\nb@y.jp\r\n");
}

TEST_F(RecipientListTest, DeleteRewritesTheListedLines) {
  struct Case {
    std::string file;
    int selected;
    std::string after;
  };
  const Case cases[] = {
      {"a\r\nb\r\nc\r\n", 1, "a\r\nc\r\n"},
      {"a\r\nb\r\nc\r\n", 0, "b\r\nc\r\n"},
      {"a\r\nb\r\nc\r\n", 2, "a\r\nb\r\n"},
      {"a\r\nb\r\nc\r\n", -1, "a\r\nb\r\nc\r\n"},
      {"a\r\nb\r\nc\r\n", 7, "a\r\nb\r\nc\r\n"},
      {"a\r\n\nb\r\nc\r\n", -1, "a\r\n\nb\r\nc\r\n"},  // what follows the list stays
      {"a\r\n\nb\r\nc\r\n", 0, "\nb\r\nc\r\n"},
      {"a\r\n\n", 0, "\n"},
      {"a\r\nb", 0, "b\n"},                     // the last line gets its LF
      {"a\r\nb", -1, "a\r\nb\n"},
      {"a\r\n\r\nb\r\n", 0, "\r\nb\r\n"},        // the CR-only line is kept
      {"a\nb\n", 1, "a\n"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    Write(c.file);
    std::string error;
    EXPECT_TRUE(DeleteRecipient(c.selected, &error)) << error;
    EXPECT_EQ(Contents(), c.after) << c.file << " selected " << c.selected;
  }
}

TEST_F(RecipientListTest, DeleteOnMissingFileCreatesItEmpty) {
  EXPECT_TRUE(DeleteRecipient(0));
  EXPECT_TRUE(Exists());
  EXPECT_EQ(Contents(), "");
}

TEST_F(RecipientListTest, ReadRecipientAtTakesTheLineAtIndex) {
  Write("a@x.jp\r\n\r\nb@y.jp\r\n\nc@z.jp");
  const std::pair<int, std::string> cases[] = {
      {0, "a@x.jp"}, {1, ""}, {2, "b@y.jp"}, {3, ""}, {4, "c@z.jp"}, {5, ""}, {-1, ""},
  };
  for (const auto& [index, address] : cases) {
    std::string error;
    const std::optional<std::string> got = ReadRecipientAt(index, &error);
    ASSERT_TRUE(got.has_value()) << error;
    EXPECT_EQ(*got, address) << index;
  }
}

// A zero byte would cut the list short and leave the recipients after it
// without the mail: the list is refused at every index, with the line named.
TEST_F(RecipientListTest, ReadRecipientAtRefusesAListWithAZeroByte) {
  Write(std::string("a@x.jp\r\nb@y\0.jp\r\nc@z.jp\r\n", 25));
  for (int index : {0, 1, 2, 3}) {
    std::string error;
    EXPECT_EQ(ReadRecipientAt(index, &error), std::nullopt) << index;
    EXPECT_NE(error.find(platform::text::Sjis("行 2 に 0 のバイト")), std::string::npos) << error;
  }
}

TEST_F(RecipientListTest, ReadRecipientAtNeedsTheFile) {
  std::string error;
  EXPECT_EQ(ReadRecipientAt(0, &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Exists());
}

// Each recipient is read from the list as the file holds it then, however
// it changed since the last one: rewritten in place, replaced, removed.
TEST_F(RecipientListTest, ReadRecipientAtReadsTheListAsItIsNow) {
  Write("a@x.jp\r\nb@x.jp\r\n");
  EXPECT_EQ(ReadRecipientAt(1), "b@x.jp");
  Write("c@x.jp\r\nd@x.jp\r\n");  // the same size
  EXPECT_EQ(ReadRecipientAt(1), "d@x.jp");
  tests::WriteFile(Path() + ".new", "e@x.jp\r\n");
  std::filesystem::rename(Path() + ".new", Path());
  EXPECT_EQ(ReadRecipientAt(0), "e@x.jp");
  EXPECT_EQ(ReadRecipientAt(1), "");
  std::filesystem::remove(Path());
  EXPECT_EQ(ReadRecipientAt(0), std::nullopt);
}

}  // namespace
