// Which controls the option check boxes enable, and the manual-transfer button.
#include <gtest/gtest.h>

#include <vector>

#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

void Click(CMainDlg& dlg, int id, int check) {
  dlg.GetDlgItem(id).SetCheck(check);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED), 0);
}

TEST(MainDlgOptions, EachCheckBoxEnablesItsGroup) {
  struct Group {
    int checkBox;
    std::vector<int> controls;
  };
  const std::vector<Group> groups = {
      {1001, {1022, 1003, 1006, 1005, 1017, 1026, 1025}},
      {1000, {1007, 1008, 1009, 1015, 1010, 1014}},
      {1013, {1019, 1020, 1023, 1024}},
  };
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  for (const Group& g : groups) {
    for (int check : {1, 0, 1}) {
      Click(dlg, g.checkBox, check);
      for (int id : g.controls) EXPECT_EQ(dlg.GetDlgItem(id).IsEnabled(), check == 1) << g.checkBox << " " << id;
    }
  }
  // The dial-up option and the phonebook list do not depend on the timer.
  Click(dlg, 1013, 0);
  EXPECT_TRUE(dlg.GetDlgItem(1046).IsEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(1045).IsEnabled());
}

TEST(MainDlgOptions, AtStartTheGroupsFollowTheSettings) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Mail Option]\r\nMail Check=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  EXPECT_TRUE(dlg.GetDlgItem(1022).IsEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(1007).IsEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(1019).IsEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(1018).IsEnabled());
}

TEST(MainDlgOptions, TransferButtonNeedsFtpOrMailUnlessARunIsBusy) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  EXPECT_FALSE(dlg.GetDlgItem(1018).IsEnabled());  // both off at start
  Click(dlg, 1000, 1);
  EXPECT_TRUE(dlg.GetDlgItem(1018).IsEnabled());
  Click(dlg, 1000, 0);
  EXPECT_FALSE(dlg.GetDlgItem(1018).IsEnabled());
  Click(dlg, 1001, 1);
  EXPECT_TRUE(dlg.GetDlgItem(1018).IsEnabled());
  // While a run is busy 1018 is its cancel button: the options leave it alone.
  dlg.Run().BeginRun(1);
  dlg.Run().WaitForDial();  // busy, without a step
  Click(dlg, 1001, 0);
  EXPECT_TRUE(dlg.GetDlgItem(1018).IsEnabled());
  dlg.Run().Abandon();
}

}  // namespace
