// A stored password that cannot be read: told once at start, and kept by the save.
#include <gtest/gtest.h>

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

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The FTP and the mail password share the key: whichever cannot be read, one
// message says which, with the reason once, and the save keeps both stored values.
TEST(MainDlgPassword, AnUnreadablePasswordIsToldOnceAndKept) {
  const struct {
    bool ftp, mail;
    const char* headline;
  } cases[] = {
      {true, false, "保存されている FTP パスワードを読めません。"},
      {false, true, "保存されているメール パスワードを読めません。"},
      {true, true, "保存されている FTP パスワードとメール パスワードを読めません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headline);
    tests::CurrentDirectory cwd;
    tests::TempDir config;
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const std::string stored = platform::secret::Protect("secret").value();
    const std::string key = config.path() + "/tavek/secret.key";
    std::filesystem::remove(key);
    std::string ini = "[FTP Option]\r\nAccount=taro\r\n";
    if (c.ftp) ini += "Password=" + stored + "\r\n";
    ini += "[Mail Option]\r\nMail Account=hanako\r\n";
    if (c.mail) ini += "Mail Password=" + stored + "\r\n";
    tests::WriteFile(cwd.file("TAVEK.INI"), ini);

    int boxes = 0;
    std::string text;
    tests::AnswerNextMessageBox(text, &boxes);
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
    EXPECT_EQ(text.find(c.headline), 0u) << text;
    EXPECT_EQ(Count(text, key), 1u) << text;
    EXPECT_NE(text.find("missing"), std::string::npos) << text;
    EXPECT_EQ(platform::GetPrivateProfileString("FTP Option", "Password", "", 4096, ".\\TAVEK.INI"),
              c.ftp ? stored : "");
    EXPECT_EQ(platform::GetPrivateProfileString("Mail Option", "Mail Password", "", 4096, ".\\TAVEK.INI"),
              c.mail ? stored : "");
    EXPECT_EQ(platform::GetPrivateProfileString("FTP Option", "Account", "", 200, ".\\TAVEK.INI"), "taro");
    EXPECT_EQ(platform::GetPrivateProfileString("Mail Option", "Mail Account", "", 200, ".\\TAVEK.INI"), "hanako");
  }
}

}  // namespace
