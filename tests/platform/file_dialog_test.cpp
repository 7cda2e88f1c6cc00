// The file-open dialog: the filter text, the folder it opens in, the chosen
// path, and the current directory it leaves behind.
#include "platform/file_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/window/file_filter.h"
#include "support/modal.h"
#include "support/temp_dir.h"

using platform::FileDialog;
using platform::FileFilter;
using platform::ParseFileFilter;
using platform::text::Sjis;

namespace {

const std::string kSoundFilter = Sjis("ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)|*.wav");

TEST(ParseFileFilter, PairsOfDescriptionAndPatterns) {
  struct Case {
    std::string filter;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  };
  const Case cases[] = {
      {kSoundFilter, {{Sjis("ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)"), {"*.wav"}}}},
      {"HTML|*.htm;*.html|All|*.*||", {{"HTML", {"*.htm", "*.html"}}, {"All", {"*.*"}}}},
      // The list ends at the first empty part; what follows is not read.
      {"A|*.a||B|*.b||", {{"A", {"*.a"}}}},
      // A description without its patterns is no entry.
      {"A|*.a|B", {{"A", {"*.a"}}}},
      {"A||", {}},
      {"", {}},
      // "ポ" is 0x83 0x7C in CP932: its second byte is no separator.
      {Sjis("ポップ音|*.wav|"), {{Sjis("ポップ音"), {"*.wav"}}}},
      {"T|*.txt;;*.log;|", {{"T", {"*.txt", "*.log"}}}},
  };
  for (const Case& c : cases) {
    const std::vector<FileFilter> parsed = ParseFileFilter(c.filter);
    ASSERT_EQ(parsed.size(), c.expected.size()) << c.filter;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
      EXPECT_EQ(parsed[i].description, c.expected[i].first) << c.filter;
      EXPECT_EQ(parsed[i].patterns, c.expected[i].second) << c.filter;
    }
  }
}

// The names the dialog offers in dir (native path) once it has listed the folder.
std::vector<std::string> OfferedNames(QFileDialog* dlg, const QString& dir) {
  auto* model = dlg->findChild<QFileSystemModel*>();
  if (model == nullptr) return {};
  const QModelIndex parent = model->index(dir);
  tests::WaitFor([&] {
    model->fetchMore(parent);
    return model->rowCount(parent) > 0;
  });
  tests::WaitFor([] { return false; }, 200);  // the rest of the listing
  std::vector<std::string> names;
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->flags(index) & Qt::ItemIsEnabled) names.push_back(model->fileName(index).toStdString());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() {
    std::filesystem::create_directories(cwd.file("sounds"));
    for (const char* name : {"sounds/Bell.WAV", "sounds/chime.wav", "sounds/notes.txt"}) {
      tests::WriteFile(cwd.file(name), "RIFF");
    }
  }
  tests::CurrentDirectory cwd;
  const std::string sounds = cwd.file("sounds");
};

TEST_F(FileDialogTest, OpensInTheCurrentDirectoryAndOffersMatchingFilesOfAnyCase) {
  const std::string other = cwd.file("other");
  std::filesystem::create_directories(other);
  ASSERT_TRUE(platform::files::SetCurrentDirectoryNative(sounds));
  tests::WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("ファイルを開く"));
    EXPECT_EQ(dlg->labelText(QFileDialog::FileName), QString::fromUtf8("ファイル名:"));
    EXPECT_EQ(dlg->directory().absolutePath(), QString::fromStdString(sounds));
    auto* types = dlg->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), QString::fromUtf8("ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)"));
    EXPECT_EQ(OfferedNames(dlg, QString::fromStdString(sounds)),
              (std::vector<std::string>{"Bell.WAV", "chime.wav"}));
    EXPECT_TRUE(dlg->grab().save(QString::fromStdString(tests::ScreenshotPath("file_dialog.png")), "PNG"));
    dlg->reject();
  });
  FileDialog dlg("wav", "", kSoundFilter);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetPathName(), "");
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), sounds);
}

TEST_F(FileDialogTest, ChoosingAFileGivesItsFullPathAndMovesTheCurrentDirectoryThere) {
  tests::ChooseInNextFileDialog(sounds + "/Bell.WAV");
  FileDialog dlg("wav", "", kSoundFilter);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), sounds + "/Bell.WAV");
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), sounds);
}

TEST_F(FileDialogTest, ANameTypedWithoutExtensionGetsTheDefaultOne) {
  tests::WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    dlg->setDirectory(QString::fromStdString(sounds));
    dlg->selectFile(QStringLiteral("chime"));
    tests::PressOpen(dlg);
  });
  FileDialog dlg("wav", "", kSoundFilter);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), sounds + "/chime.wav");
}

TEST_F(FileDialogTest, AnInitialFullPathOpensItsFolderWithTheNameSelected) {
  // The name is CP932 as the program holds it; the folder name is not ASCII.
  const std::string japanese = cwd.file("音");
  std::filesystem::create_directories(japanese);
  tests::WriteFile(japanese + "/ok.wav", "RIFF");
  tests::WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    EXPECT_EQ(dlg->directory().absolutePath(), QString::fromStdString(japanese));
    auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("ok.wav"));
    tests::PressOpen(dlg);  // the user presses Open at once
  });
  FileDialog dlg("wav", platform::text::FromUtf8(japanese + "/ok.wav"), kSoundFilter);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), platform::text::FromUtf8(japanese + "/ok.wav"));
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), japanese);
}

TEST_F(FileDialogTest, CancelKeepsTheCurrentDirectory) {
  tests::WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    dlg->setDirectory(QString::fromStdString(sounds));
    dlg->selectFile(QStringLiteral("Bell.WAV"));
    dlg->reject();
  });
  FileDialog dlg("wav", "", kSoundFilter);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetPathName(), "");
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), cwd.path());
}

}  // namespace
