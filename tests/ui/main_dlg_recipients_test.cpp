// Adding and deleting recipients: the list and "MAIL.LST" before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

std::vector<std::string> Items(CMainDlg& dlg) {
  std::vector<std::string> items;
  platform::Control list = dlg.GetDlgItem(1003);
  for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetItemText(i));
  return items;
}

struct DeleteCase {
  const char* what;
  std::string before;
  int selected;  // -1: none
  std::vector<std::string> listed;
  std::string after;
  std::vector<std::string> listedAfter;
};

TEST(MainDlgRecipients, DeleteRewritesTheFile) {
  const std::string big = std::string(20470, 'x');
  const std::string upToLimit = std::string(20473, 'x');  // after "a@x\r\n", its line ends at the limit
  const std::vector<DeleteCase> cases = {
      {"second of three", "a@x\r\nb@x\r\nc@x\r\n", 1, {"a@x", "b@x", "c@x"}, "a@x\r\nc@x\r\n", {"a@x", "c@x"}},
      {"LF lines", "a@x\nb@x\n", 0, {"a@x", "b@x"}, "b@x\n", {"b@x"}},
      {"a line of only CR is an empty entry", "a@x\r\n\r\nb@x\r\n", 0, {"a@x", "", "b@x"}, "\r\nb@x\r\n", {"", "b@x"}},
      {"what follows a blank line stays", "a@x\r\nb@x\r\n\nc@x\r\n", 1, {"a@x", "b@x"}, "a@x\r\n\nc@x\r\n", {"a@x"}},
      {"empty second line", "a@x\r\n\nb@x\r\n", 0, {"a@x"}, "\nb@x\r\n", {}},
      {"no selection rewrites all", "a@x\r\nb@x", -1, {"a@x", "b@x"}, "a@x\r\nb@x\n", {"a@x", "b@x"}},
      {"last line without line end", "a@x\r\nb@x", 0, {"a@x", "b@x"}, "b@x\n", {"b@x"}},
      // The deletion brings 5 more bytes within the limit: the list shows them
      // as the mail session will read them.
      {"past the 20480-byte limit: a cut line shows its first part and stays whole",
       "a@x\r\n" + big + "\r\nkept@x\r\n", 0, {"a@x", big, "kep"}, big + "\r\nkept@x\r\n", {big, "kept@x"}},
      {"past the limit: a line beyond it comes into view", "a@x\r\n" + upToLimit + "\r\nnext@x\r\n", 1,
       {"a@x", upToLimit}, "a@x\r\nnext@x\r\n", {"a@x", "next@x"}},
  };
  for (const DeleteCase& c : cases) {
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("MAIL.LST"), c.before);
    CMainDlg dlg;
    dlg.Create();
    ASSERT_EQ(Items(dlg), c.listed) << c.what;
    dlg.GetDlgItem(1001).SetCheck(1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
    dlg.GetDlgItem(1003).SetCurSel(c.selected);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1025, BN_CLICKED), 0);
    EXPECT_EQ(tests::ReadFile(cwd.file("MAIL.LST")), c.after) << c.what;
    EXPECT_EQ(Items(dlg), c.listedAfter) << c.what;
  }
}

TEST(MainDlgRecipients, AddAppendsToFileAndListAndClearsTheEdit) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("MAIL.LST"), "b@x\r\nb@x");
  CMainDlg dlg;
  dlg.Create();
  dlg.GetDlgItem(1006).SetText("a@x");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), 0);
  dlg.GetDlgItem(1006).SetText("b@x");  // a duplicate is added all the same
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), 0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), 0);  // empty entry: nothing
  // The last line had no line end: it gets one, rather than running into the new address.
  EXPECT_EQ(tests::ReadFile(cwd.file("MAIL.LST")), "b@x\r\nb@x\r\na@x\r\nb@x\r\n");
  EXPECT_EQ(Items(dlg), (std::vector<std::string>{"b@x", "b@x", "a@x", "b@x"}));
  EXPECT_EQ(dlg.GetDlgItem(1006).GetText(), "");
  EXPECT_EQ(dlg.m_settings.m_strRecipient, "");
}

TEST(MainDlgRecipients, AMissingListIsCreatedEmpty) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  EXPECT_TRUE(Items(dlg).empty());
  EXPECT_EQ(tests::ReadFile(cwd.file("MAIL.LST")), "");
}

}  // namespace
