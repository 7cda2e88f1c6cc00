// Help opens the first manual found beside the executable or in the
// installation's share directory, and says where it looked when there is none.
#include "platform/help.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTextBrowser>
#include <filesystem>

#include "support/modal.h"
#include "support/temp_dir.h"

namespace {

// Catches what the program opens with the desktop's browser.
class OpenedUrls {
 public:
  OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser_, "setSource"); }
  ~OpenedUrls() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  std::string Last() const { return browser_.source().toLocalFile().toStdString(); }

 private:
  QTextBrowser browser_;
};

TEST(Help, OpensTheFirstManualThatExists) {
  struct Case {
    const char* name;
    std::vector<std::string> present;  // below the temporary root
    std::string opened;
  };
  const Case cases[] = {
      {"build tree", {"bin/manual/tavek.html"}, "bin/manual/tavek.html"},
      {"installation", {"share/tavek/manual/tavek.html"}, "share/tavek/manual/tavek.html"},
      {"both: the one beside the executable",
       {"bin/manual/tavek.html", "share/tavek/manual/tavek.html"},
       "bin/manual/tavek.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tests::TempDir root;
    std::filesystem::create_directories(root.file("bin"));
    for (const std::string& file : c.present) {
      std::filesystem::create_directories(std::filesystem::path(root.file(file)).parent_path());
      tests::WriteFile(root.file(file), "<html><body>TAVEK</body></html>");
    }
    OpenedUrls opened;
    EXPECT_TRUE(platform::OpenHelp(root.file("bin")));
    EXPECT_EQ(opened.Last(), root.file(c.opened));
  }
}

TEST(Help, NamesThePlacesItLookedAtWhenThereIsNoManual) {
  tests::TempDir root;
  std::filesystem::create_directories(root.file("bin"));
  std::filesystem::create_directories(root.file("bin/manual/tavek.html/"));  // a directory is no manual
  OpenedUrls opened;
  QString shown;
  tests::WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    box->buttons().first()->click();  // its only button, OK
  });
  EXPECT_FALSE(platform::OpenHelp(root.file("bin")));
  EXPECT_EQ(opened.Last(), "");
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("ヘルプファイルが見つかりません。"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromStdString(root.file("bin/manual/tavek.html")))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromStdString(root.file("share/tavek/manual/tavek.html"))))
      << shown.toStdString();
}

}  // namespace
