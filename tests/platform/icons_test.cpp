// The embedded icons: the application icon (128) and the result icons (143
// success, 146 failure) load at the sizes a tray and a window ask for without
// any image plugin, and the result icons tell themselves apart by their mark,
// not by their colour alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialog.h"
#include "platform/text_window.h"
#include "platform/window/resources.h"
#include "res/dialog_template.h"

namespace {

QImage Render(int id, int size) {
  return platform::LoadIcon(id).pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The shared objects of Qt's plugins and of Qt SVG that this process has mapped.
std::vector<std::string> MappedPluginsAndSvg() {
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if ((path.find("/plugins/imageformats/") != std::string::npos ||
         path.find("/plugins/iconengines/") != std::string::npos || path.find("libQt6Svg") != std::string::npos ||
         path.find("libjpeg") != std::string::npos) &&
        std::find(found.begin(), found.end(), path) == found.end()) {
      found.push_back(path);
    }
  }
  return found;
}

// The icon as one who sees no hue sees it: its lightness over a white ground.
QImage Grey(const QImage& icon) {
  QImage grey(icon.size(), QImage::Format_Grayscale8);
  grey.fill(Qt::white);
  QPainter painter(&grey);
  painter.drawImage(0, 0, icon);
  return grey;
}

// Its shape: each pixel lighter or darker than the middle of the icon's own
// range of lightness, so a ground that is only lighter or darker counts for
// nothing.
std::vector<bool> Shape(const QImage& grey) {
  int lo = 255, hi = 0;
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      lo = std::min(lo, qGray(grey.pixel(x, y)));
      hi = std::max(hi, qGray(grey.pixel(x, y)));
    }
  }
  std::vector<bool> shape;
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) shape.push_back(qGray(grey.pixel(x, y)) * 2 > lo + hi);
  }
  return shape;
}

// A window with the program's icons, a group box (Fusion paints its frame from
// an image of Qt's) and check boxes, painted: no image plugin is loaded for it.
// First in this file: saving a PNG later loads the plugins.
const res::DialogTemplate kWindow{
    900, "テスト", 10, "ＭＳ Ｐゴシック", 120, 80,
    {
        {res::kNoId, res::ControlKind::GroupBox, "枠", 4, 4, 100, 40},
        {11, res::ControlKind::CheckBox, "ﾁｪｯｸ", 10, 14, 60, 9},
        {res::kNoId, res::ControlKind::Icon, "128", 10, 50, 18, 20},
    },
    res::kAppWindow | res::kFixedSize};

TEST(Icons, AWindowWithIconsAndAGroupBoxIsPaintedWithoutAnImagePlugin) {
  platform::Dialog dlg(kWindow);
  dlg.Create();
  dlg.SetIcon(128);
  dlg.ShowWindow(SW_SHOW);
  ASSERT_FALSE(QPixmap(dlg.GetDlgItem(11).widget()->window()->grab()).isNull());
  for (const std::string& path : MappedPluginsAndSvg()) ADD_FAILURE() << "mapped: " << path;
}

// The text windows (the log, a test's log) carry the program's icon too.
TEST(Icons, ATextWindowHasTheProgramsIcon) {
  platform::TextWindow window("log", 300, 200);
  window.Show();
  QWidget* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowTitle() == QStringLiteral("log")) shown = w;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->windowIcon().pixmap(32, 32).isNull());
}

TEST(Icons, LoadAtTraySizesWithoutAnImagePluginAndResultIconsDifferByTheirMarkInGrey) {
  // Drawn at build time and compiled in as pixels: no image or icon engine
  // plugin, no Qt SVG (a package need not depend on them). Checked before
  // anything is saved (the PNG writer asks the plugins).
  for (int id : {128, 143, 146}) {
    for (int size : {16, 22, 24, 32, 48, 64, 128}) EXPECT_FALSE(Render(id, size).isNull()) << id << " at " << size;
  }
  EXPECT_TRUE(platform::LoadIcon(999).isNull());
  for (const std::string& path : MappedPluginsAndSvg()) ADD_FAILURE() << "mapped: " << path;

  const std::string dir = std::string(TAVEK_BINARY_DIR) + "/screenshots/icons";
  std::filesystem::create_directories(dir);
  for (int id : {128, 143, 146}) {
    for (int size : {16, 22, 48}) {
      const QImage icon = Render(id, size);
      ASSERT_FALSE(icon.isNull()) << id << " at " << size;
      EXPECT_EQ(icon.size(), QSize(size, size));
      // Drawn, not blank: its middle is opaque.
      EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << id << " at " << size;
      const std::string name = dir + "/" + std::to_string(id) + "_" + std::to_string(size);
      EXPECT_TRUE(icon.save(QString::fromStdString(name + ".png")));
      if (size == 16) {
        EXPECT_TRUE(Grey(icon).save(QString::fromStdString(name + "_grey.png")));
      }
    }
  }

  // At 16 pixels and without hue, every pair differs in a good part of its
  // pixels: the result icons from each other and from the idle icon.
  const struct {
    int a, b;
  } pairs[] = {{143, 146}, {128, 143}, {128, 146}};
  for (const auto& p : pairs) {
    const std::vector<bool> a = Shape(Grey(Render(p.a, 16)));
    const std::vector<bool> b = Shape(Grey(Render(p.b, 16)));
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_GE(differing, 20) << p.a << " and " << p.b << " differ in " << differing << " of 256 pixels";
  }

}

}  // namespace
