// The file pickers beside the template fields: they start in the settings
// directory, store a file inside it by its relative name and any other by its
// full path, and leave the settings directory the current one.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/text.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

void Click(CMainDlg& dlg, int id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST(TemplatePicker, StartsInTheSettingsDirectoryAndStoresARelativeNameInsideIt) {
  tests::CurrentDirectory cwd;
  std::filesystem::create_directories(cwd.file("pages"));
  tests::WriteFile(cwd.file("pages/top.html"), "<p>%IPADDRESS%</p>");
  tests::WriteFile(cwd.file("mail.txt"), "text");
  tests::TempDir elsewhere;
  tests::WriteFile(elsewhere.file("other.txt"), "text");
  CMainDlg dlg;
  dlg.Create();
  // A picker is enabled with its field: FTP and mail are off in a new settings file.
  for (int id : {1100, 1101, 1102, 1103}) EXPECT_FALSE(dlg.GetDlgItem(id).IsEnabled()) << id;

  const struct {
    int button, edit;
    std::string chosen, stored;
  } cases[] = {
      {1100, 1010, cwd.file("pages/top.html"), "pages/top.html"},
      {1102, 1017, cwd.file("mail.txt"), "mail.txt"},
      {1103, 1026, elsewhere.file("other.txt"), elsewhere.file("other.txt")},
  };
  for (const auto& c : cases) {
    tests::WhenModal<QFileDialog>([&](QFileDialog* fileDlg) {
      EXPECT_EQ(fileDlg->directory().absolutePath().toStdString(), cwd.path()) << c.button;
      const std::filesystem::path chosen(c.chosen);
      fileDlg->setDirectory(QString::fromStdString(chosen.parent_path().string()));
      fileDlg->selectFile(QString::fromStdString(chosen.filename().string()));
      tests::PressOpen(fileDlg);
    });
    Click(dlg, c.button);
    EXPECT_EQ(dlg.GetDlgItem(c.edit).GetText(), platform::text::FromUtf8(c.stored)) << c.button;
    EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), cwd.path()) << c.button;
  }

  // A cancel changes nothing.
  tests::CancelNextFileDialog();
  Click(dlg, 1101);
  EXPECT_EQ(dlg.GetDlgItem(1014).GetText(), "");
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), cwd.path());
  dlg.SaveScreenshot(std::string(TAVEK_BINARY_DIR) + "/screenshots/main_template_pickers.png");
}

}  // namespace
