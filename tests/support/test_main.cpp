// Shared main of every test executable: a QApplication on the offscreen platform
// (set here when none is set, since test discovery runs the binary without the
// test's environment), with private runtime and configuration directories so that
// no test touches the user's own, and a scripted nmcli.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/application.h"
#include "support/fake_nmcli.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static tests::TempDir runtimeDir;
  static tests::TempDir configDir;
  setenv("XDG_RUNTIME_DIR", runtimeDir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", configDir.path().c_str(), 1);
  // Nor the machine's NetworkManager: nmcli is the scripted one, with no profiles,
  // unless a test sets up its own.
  static tests::FakeNmcli nmcli;
  QApplication app(argc, argv);
  platform::InitApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
