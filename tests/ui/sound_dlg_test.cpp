// The sound dialog: what its OK writes and where, what Cancel leaves, and the
// current directory it puts back after its file dialogs have moved it.
#include "ui/sound_dlg.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"
#include "support/cut_texts.h"
#include "support/modal.h"
#include "support/temp_dir.h"

using platform::text::Sjis;

namespace {

void Click(CSoundDlg& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }

std::string Cwd() { return platform::files::GetCurrentDirectoryNative(); }


TEST(SoundDlg, OkWritesBothKeysAsTheEditsHoldThem) {
  const std::string kLong(250, 'x');
  struct Case {
    const char* name;
    std::string ini;  // empty: no settings file
    std::string shownGood, shownFail;
    const char* typedGood;  // nullptr: left as shown
    const char* typedFail;
    std::string expected;
  };
  const Case cases[] = {
      {"no settings file: both keys written empty", "", "", "", nullptr, nullptr,
       "[Sound Option]\r\nTrans Good=\r\nTrans Fail=\r\n"},
      {"edit 1058 cleared by hand",
       "[Others Option]\r\nTimer Check=1\r\n[Sound Option]\r\nTrans Fail=/snd/fail.wav\r\nTrans Good=/snd/good.wav\r\n",
       "/snd/good.wav", "/snd/fail.wav", "", nullptr,
       "[Others Option]\r\nTimer Check=1\r\n[Sound Option]\r\nTrans Fail=/snd/fail.wav\r\nTrans Good=\r\n"},
      {"typed texts written as they stand, CP932 included", "[Sound Option]\r\n", "", "",
       "no such file", "/音/失敗.WAV",
       "[Sound Option]\r\nTrans Good=no such file\r\nTrans Fail=" + Sjis("/音/失敗.WAV") + "\r\n"},
      {"a value is seen up to 199 bytes", "[Sound Option]\r\nTrans Good=" + kLong + "\r\n", kLong.substr(0, 199), "",
       nullptr, nullptr, "[Sound Option]\r\nTrans Good=" + kLong.substr(0, 199) + "\r\nTrans Fail=\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tests::CurrentDirectory cwd;
    if (!c.ini.empty()) tests::WriteFile(cwd.file("TAVEK.INI"), c.ini);
    CSoundDlg dlg;
    const int result = tests::RunModalDialog(dlg, [&] {
      EXPECT_EQ(dlg.GetDlgItem(1058).GetText(), c.shownGood);
      EXPECT_EQ(dlg.GetDlgItem(1057).GetText(), c.shownFail);
      if (c.typedGood) dlg.GetDlgItem(1058).SetText(Sjis(c.typedGood));
      if (c.typedFail) dlg.GetDlgItem(1057).SetText(Sjis(c.typedFail));
      Click(dlg, 1);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), c.expected);
    EXPECT_EQ(Cwd(), cwd.path());
  }
}

class SoundDlgBrowse : public ::testing::Test {
 protected:
  SoundDlgBrowse() {
    std::filesystem::create_directories(sounds);
    tests::WriteFile(sounds + "/Fail.WAV", "RIFF");
    tests::WriteFile(sounds + "/bell.wav", "RIFF");
    tests::WriteFile(cwd.file("TAVEK.INI"), kIni);
  }
  const std::string kIni = "[Sound Option]\r\nTrans Good=/snd/good.wav\r\nTrans Fail=/snd/fail.wav\r\n";
  tests::CurrentDirectory cwd;
  tests::TempDir elsewhere;
  const std::string sounds = elsewhere.file("sounds");
};

TEST_F(SoundDlgBrowse, OkAfterBrowsingWritesThePathIntoTheSettingsFileOfTheStartDirectory) {
  CSoundDlg dlg;
  const int result = tests::RunModalDialog(dlg, [&] {
    tests::ChooseInNextFileDialog(sounds + "/Fail.WAV");
    Click(dlg, 1060);
    EXPECT_EQ(dlg.GetDlgItem(1057).GetText(), sounds + "/Fail.WAV");
    EXPECT_EQ(dlg.GetDlgItem(1058).GetText(), "/snd/good.wav");
    EXPECT_EQ(Cwd(), sounds);  // the file dialog moved it
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("sound_dialog.png")));
    EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1).widget()->window()), std::vector<std::string>{});
    Click(dlg, 1);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Cwd(), cwd.path());
  EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")),
            "[Sound Option]\r\nTrans Good=/snd/good.wav\r\nTrans Fail=" + sounds + "/Fail.WAV\r\n");
  EXPECT_FALSE(std::filesystem::exists(sounds + "/TAVEK.INI"));
}

TEST_F(SoundDlgBrowse, CancelAfterBrowsingLeavesTheKeysAndTheDirectory) {
  CSoundDlg dlg;
  const int result = tests::RunModalDialog(dlg, [&] {
    tests::ChooseInNextFileDialog(sounds + "/bell.wav");
    Click(dlg, 1059);
    EXPECT_EQ(dlg.GetDlgItem(1058).GetText(), sounds + "/bell.wav");
    Click(dlg, 2);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Cwd(), cwd.path());
  EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), kIni);
  EXPECT_FALSE(std::filesystem::exists(sounds + "/TAVEK.INI"));
}

// The file dialog starts from the member's value, not from text typed into the
// edit since; cancelling it changes neither the edit nor the directory.
TEST_F(SoundDlgBrowse, TheFileDialogStartsFromTheStoredNameAndItsCancelChangesNothing) {
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Sound Option]\r\nTrans Good=" + sounds + "/bell.wav\r\n");
  CSoundDlg dlg;
  const int result = tests::RunModalDialog(dlg, [&] {
    dlg.GetDlgItem(1058).SetText("/typed/since.wav");
    tests::WhenModal<QFileDialog>([&](QFileDialog* fileDlg) {
      EXPECT_EQ(fileDlg->directory().absolutePath(), QString::fromStdString(sounds));
      auto* name = fileDlg->findChild<QLineEdit*>("fileNameEdit");
      EXPECT_EQ(name ? name->text() : QString(), QStringLiteral("bell.wav"));
      fileDlg->reject();
    });
    Click(dlg, 1059);
    EXPECT_EQ(dlg.GetDlgItem(1058).GetText(), "/typed/since.wav");
    EXPECT_EQ(Cwd(), cwd.path());
    Click(dlg, 1);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")),
            "[Sound Option]\r\nTrans Good=/typed/since.wav\r\nTrans Fail=\r\n");
}

}  // namespace
