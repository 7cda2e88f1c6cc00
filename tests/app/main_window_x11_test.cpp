// The main window as a window manager sees it, with the real program under an X
// server: a normal top-level window with a taskbar entry of its own, of a size
// the user cannot change.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include "support/temp_dir.h"

namespace {

TEST(MainWindowX11, IsANormalWindowOfAFixedSizeWithoutMaximise) {
  tests::TempDir work;
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
             QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/window_properties.sh"),
             QString::fromStdString(std::string(TAVEK_BINARY_DIR) + "/tavek"), QString::fromStdString(work.path())});
  ASSERT_TRUE(run.waitForFinished(60000));
  const std::string out = QString::fromUtf8(run.readAll()).toStdString();
  // Panels list normal windows; a dialog transient for another window they leave out.
  EXPECT_NE(out.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << out;
  EXPECT_NE(out.find("WM_TRANSIENT_FOR:  not found"), std::string::npos) << out;
  // The minimum size is the maximum size: the window manager offers no resize and no maximise.
  const std::size_t min = out.find("program specified minimum size: ");
  const std::size_t max = out.find("program specified maximum size: ");
  ASSERT_NE(min, std::string::npos) << out;
  ASSERT_NE(max, std::string::npos) << out;
  EXPECT_EQ(out.substr(min + 32, out.find('\n', min) - min - 32), out.substr(max + 32, out.find('\n', max) - max - 32));
  EXPECT_EQ(out.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << out;
  EXPECT_EQ(out.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << out;
}

}  // namespace
