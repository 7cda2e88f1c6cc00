// A second start of the program raises what the first instance shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "app/notify_app.h"
#include "platform/app_name.h"
#include "platform/instance.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

using Instance = tests::ProgramInstance;

// The first instance has its version dialog open behind another window of its
// own: a second start brings the dialog to the front, not the window behind it.
TEST(SecondStart, ASecondStartBringsTheFirstInstancesOpenDialogToTheFront) {
  tests::TempDir runtime, work, bin;
  const std::string program = tests::CopyProgramAs(bin, "tavekpopup");
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  platform::SingleInstance first("tavekpopup", work.path());
  ASSERT_TRUE(first.Acquire());
  first.Listen([&dlg] { ActivateFromSecondStart(dlg, platform::ApplicationName()); });
  QWidget* main = dlg.GetDlgItem(1000).widget()->window();
  bool dialogActive = false;
  tests::WhenModal<QDialog>([&](QDialog* about) {
    // The user has gone back to the main window meanwhile.
    main->activateWindow();
    EXPECT_TRUE(tests::WaitFor([&] { return QApplication::activeWindow() == main; }));
    Instance second(program, runtime, work);
    dialogActive = tests::WaitFor([&] { return QApplication::activeWindow() == about; }, 10000);
    EXPECT_TRUE(second.EndsWithin(5000));
    about->reject();
  });
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED), 0);
  EXPECT_TRUE(dialogActive);
}

}  // namespace
