// A stored password that cannot be read: told once at start, and kept by the save.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "ui/window_messages.h"
#include "platform/profile.h"
#include "platform/secret.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

TEST(MainDlgPassword, AnUnreadablePasswordIsToldOnceAndKept) {
  tests::CurrentDirectory cwd;
  tests::TempDir config;
  const std::string savedConfig = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  const std::string stored = platform::secret::Protect("secret").value();
  const std::string key = config.path() + "/tavek/secret.key";
  std::filesystem::remove(key);
  const std::string ini = "[FTP Option]\r\nAccount=taro\r\nPassword=" + stored + "\r\n";
  tests::WriteFile(cwd.file("TAVEK.INI"), ini);

  int boxes = 0;
  std::string text;
  tests::WhenModal<QMessageBox>([&](QMessageBox* box) {
    ++boxes;
    text = box->text().toStdString();
    box->buttons().front()->click();
  });
  CMainDlg dlg;
  QTimer::singleShot(0, [&] {
    // Ends the run once the message box has come and gone.
    tests::WaitFor([&] { return boxes == 1; }, 10000);
    tests::WaitFor([] { return false; }, 300);  // a second box would come meanwhile
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  dlg.DoModal();
  setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);

  EXPECT_EQ(boxes, 1);
  EXPECT_NE(text.find(key), std::string::npos) << text;
  EXPECT_NE(text.find("missing"), std::string::npos) << text;
  EXPECT_EQ(platform::GetPrivateProfileString("FTP Option", "Password", "", 4096, ".\\TAVEK.INI"), stored);
  EXPECT_EQ(platform::GetPrivateProfileString("FTP Option", "Account", "", 200, ".\\TAVEK.INI"), "taro");
}

}  // namespace
