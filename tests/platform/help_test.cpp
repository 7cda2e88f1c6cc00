// Help opens the first manual found beside the executable or in the
// installation's share directory, and says where it looked when there is none.
#include "platform/help.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "platform/translate.h"
#include "support/modal.h"
#include "support/temp_dir.h"

namespace {

// xdg-open played by a script first on PATH for the lifetime of the object: it
// writes the file it was asked to open and ends with the given status (3: no
// browser to be had, as xdg-open reports it).
class FakeXdgOpen {
 public:
  explicit FakeXdgOpen(int status) : savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    tests::WriteFile(dir_.file("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"" + dir_.file("opened") +
                                                ".part\"\nmv \"" + dir_.file("opened") + ".part\" \"" +
                                                dir_.file("opened") + "\"\nexit " + std::to_string(status) + "\n");
    std::filesystem::permissions(dir_.file("xdg-open"), std::filesystem::perms::owner_all);
    setenv("PATH", (dir_.path() + ":" + savedPath_).c_str(), 1);
  }
  ~FakeXdgOpen() { setenv("PATH", savedPath_.c_str(), 1); }
  // The file it was asked to open; empty until it has run.
  std::string Opened() const {
    return std::filesystem::exists(dir_.file("opened")) ? tests::ReadFile(dir_.file("opened")) : std::string();
  }

 private:
  tests::TempDir dir_;
  std::string savedPath_;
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
    FakeXdgOpen opener(0);
    EXPECT_TRUE(platform::OpenHelp(root.file("bin")));
    EXPECT_TRUE(tests::WaitFor([&] { return !opener.Opened().empty(); }));
    EXPECT_EQ(opener.Opened(), root.file(c.opened));
  }
}

TEST(Help, NamesThePlacesItLookedAtWhenThereIsNoManual) {
  tests::TempDir root;
  std::filesystem::create_directories(root.file("bin"));
  std::filesystem::create_directories(root.file("bin/manual/tavek.html/"));  // a directory is no manual
  FakeXdgOpen opener(0);
  QString shown;
  tests::WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    box->buttons().first()->click();  // its only button, OK
  });
  EXPECT_FALSE(platform::OpenHelp(root.file("bin")));
  EXPECT_EQ(opener.Opened(), "");
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("ヘルプファイルが見つかりません。"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromStdString(root.file("bin/manual/tavek.html")))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromStdString(root.file("share/tavek/manual/tavek.html"))))
      << shown.toStdString();
}

// The browser that cannot be started: the message box names the manual's place,
// under the program's title; a browser that starts shows no box.
TEST(Help, WhenTheBrowserFailsToStartAMessageBoxNamesTheManual) {
  for (int status : {3, 4, 0}) {
    SCOPED_TRACE(status);
    tests::TempDir root;
    std::filesystem::create_directories(root.file("bin/manual"));
    tests::WriteFile(root.file("bin/manual/tavek.html"), "<html><body>TAVEK</body></html>");
    FakeXdgOpen opener(status);
    QString shown, title;
    QTimer closer;  // takes any box that opens
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        title = box->windowTitle();
        box->grab().save(QString::fromStdString(tests::ScreenshotPath("help_not_opened.png")), "PNG");
        box->buttons().first()->click();
      }
    });
    closer.start(10);
    EXPECT_TRUE(platform::OpenHelp(root.file("bin")));
    EXPECT_TRUE(tests::WaitFor([&] { return !opener.Opened().empty(); }));
    if (status == 0) {
      tests::WaitFor([] { return false; }, 500);  // time for a box that should not come
      EXPECT_EQ(shown, QString());
      continue;
    }
    EXPECT_TRUE(tests::WaitFor([&] { return !shown.isEmpty(); }));
    EXPECT_TRUE(shown.contains(QString::fromStdString(root.file("bin/manual/tavek.html")))) << shown.toStdString();
    EXPECT_EQ(title, QStringLiteral("TAVEK"));
  }
}

// The manual of the language in use: the English one in English, beside the
// Japanese one, and the Japanese one in Japanese.
TEST(Help, OpensTheManualOfTheLanguageInUse) {
  tests::TempDir root;
  std::filesystem::create_directories(root.file("bin/manual"));
  for (const char* name : {"tavek.html", "tavek.en.html"}) {
    tests::WriteFile(root.file(std::string("bin/manual/") + name), "<html><body>TAVEK</body></html>");
  }
  for (const auto& [language, name] : {std::pair{platform::text::Language::English, "tavek.en.html"},
                                       std::pair{platform::text::Language::Japanese, "tavek.html"}}) {
    SCOPED_TRACE(name);
    platform::text::UseLanguage(language);
    FakeXdgOpen opener(0);
    EXPECT_TRUE(platform::OpenHelp(root.file("bin")));
    EXPECT_TRUE(tests::WaitFor([&] { return !opener.Opened().empty(); }));
    EXPECT_EQ(opener.Opened(), root.file(std::string("bin/manual/") + name));
  }
  platform::text::UseLanguage(platform::text::Language::Japanese);
}

}  // namespace
