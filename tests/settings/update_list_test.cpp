// The update list "UPDATE.LST" and the holds kept beside it: the editor's file
// is its owner's only, a run's reading ends at the first empty entry, and the
// holds come back after a restart until the list changes.
#include "settings/update_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "settings/update_holds.h"
#include "support/temp_dir.h"

namespace {

using settings::UpdateHold;
using settings::UpdateHolds;
using Lines = std::vector<std::string>;

class UpdateListTest : public ::testing::Test {
 protected:
  std::string Path(const char* name = settings::kUpdateFile) const { return cwd_.file(name); }
  tests::CurrentDirectory cwd_;
};

TEST_F(UpdateListTest, TheEditorsFileIsCreatedForItsOwnerOnly) {
  EXPECT_EQ(settings::ReadUpdateListForRun(), Lines{}) << "a missing list is empty";
  EXPECT_FALSE(std::filesystem::exists(Path())) << "a run creates nothing";
  EXPECT_EQ(settings::ReadUpdateList(), Lines{});
  EXPECT_FALSE(std::filesystem::exists(Path())) << "nor does the editor's reading";

  ASSERT_TRUE(settings::AppendUpdateEntry("https://a:b@h.example/x"));
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(settings::AppendUpdateEntry("https://h.example/y POST y.json"));
  EXPECT_EQ(tests::ReadFile(Path()), "https://a:b@h.example/x\r\nhttps://h.example/y POST y.json\r\n");
  ASSERT_TRUE(settings::DeleteUpdateEntry(0));
  EXPECT_EQ(settings::ReadUpdateList(), Lines{"https://h.example/y POST y.json"});
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the rewritten file keeps its owner-only mode";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
      << "no temporary file is left beside it";
}

TEST_F(UpdateListTest, ARunsListEndsAtTheFirstEmptyEntry) {
  tests::WriteFile(Path(), "https://h.example/1\r\n\r\nhttps://h.example/2\r\n");
  EXPECT_EQ(settings::ReadUpdateListForRun(), Lines{"https://h.example/1"});
  // The editor shows the lines as the recipient list does: a CR alone is an empty entry.
  EXPECT_EQ(settings::ReadUpdateList(), (Lines{"https://h.example/1", "", "https://h.example/2"}));
}

TEST_F(UpdateListTest, HoldsComeBackUntilTheListChanges) {
  tests::WriteFile(Path(), "https://u:secret@h.example/1\r\nhttps://h.example/2\r\n");
  UpdateHolds holds;
  holds.Hold(0, UpdateHold{true, 0, "badauth"});
  holds.Hold(1, UpdateHold{false, 1000, "911"});
  ASSERT_TRUE(holds.Save());
  const std::string file = tests::ReadFile(Path(settings::kUpdateHoldFile));
  EXPECT_EQ(file.find("secret"), std::string::npos);

  const UpdateHolds loaded = UpdateHolds::Load();
  ASSERT_TRUE(loaded.Find(0, 5000).has_value());
  EXPECT_TRUE(loaded.Find(0, 5000)->permanent);
  EXPECT_EQ(loaded.Find(0, 5000)->word, "badauth");
  ASSERT_TRUE(loaded.Find(1, 999).has_value());
  EXPECT_EQ(loaded.Find(1, 999)->word, "911");
  EXPECT_FALSE(loaded.Find(1, 1000).has_value()) << "the wait is over";
  EXPECT_FALSE(loaded.Find(2, 0).has_value());

  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  tests::WriteFile(Path(), "https://u:other@h.example/1\r\nhttps://h.example/2\r\n");
  EXPECT_FALSE(UpdateHolds::Load().Find(0, 5000).has_value()) << "a changed list releases every hold";

  ASSERT_TRUE(holds.Save());
  settings::ClearUpdateHolds();
  EXPECT_FALSE(std::filesystem::exists(Path(settings::kUpdateHoldFile)));
  ASSERT_TRUE(UpdateHolds().Save());
  EXPECT_FALSE(std::filesystem::exists(Path(settings::kUpdateHoldFile))) << "no holds, no file";
}

TEST_F(UpdateListTest, AnUnreadableHoldFileHoldsNothing) {
  tests::WriteFile(Path(), "https://h.example/1\r\n");
  for (const char* text : {"", "garbage\n0 never badauth\n", "list none\n0 never badauth\n"}) {
    tests::WriteFile(Path(settings::kUpdateHoldFile), text);
    EXPECT_FALSE(UpdateHolds::Load().Find(0, 0).has_value()) << text;
  }
}

}  // namespace
