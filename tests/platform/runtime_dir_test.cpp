// The session's runtime directory that a start outside the session adopts:
// only a directory of the user's own that nobody else may enter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/instance.h"
#include "support/temp_dir.h"

namespace {

TEST(SessionRuntimeDirectory, OnlyAPrivateDirectoryOfTheUsersOwn) {
  tests::TempDir dir;
  const std::string good = dir.file("good");
  const std::string open = dir.file("open");
  const std::string file = dir.file("file");
  const std::string link = dir.file("link");
  ::mkdir(good.c_str(), 0700);
  ::mkdir(open.c_str(), 0755);
  tests::WriteFile(file, "");
  ::chmod(file.c_str(), 0700);
  std::filesystem::create_directory_symlink(good, link);
  struct Case {
    std::string path;
    bool usable;
  };
  const Case cases[] = {
      {good, true}, {open, false}, {file, false}, {link, false}, {dir.file("missing"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SessionRuntimeDirectory(c.path), c.usable ? c.path : std::string()) << c.path;
  }
  // Another user's directory (only root can make one here).
  if (::getuid() == 0) {
    const std::string other = dir.file("other");
    ::mkdir(other.c_str(), 0700);
    ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
    EXPECT_EQ(platform::SessionRuntimeDirectory(other), "");
  }
}

}  // namespace
