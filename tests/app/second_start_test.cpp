// A second start of the program raises what the first instance shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "support/first_copy.h"
#include "support/modal.h"
#include "support/program_instance.h"

namespace {

using Instance = tests::ProgramInstance;

// The first instance has its version dialog open behind another window of its
// own: a second start brings the dialog to the front, not the window behind it.
TEST(SecondStart, ASecondStartBringsTheFirstInstancesOpenDialogToTheFront) {
  bool dialogActive = false;
  EXPECT_TRUE(tests::WithFirstCopysDialogOpen("tavekpopup", [&](tests::FirstCopy& first, QDialog* about) {
    // The user has gone back to the main window meanwhile.
    first.main->activateWindow();
    EXPECT_TRUE(tests::WaitFor([&] { return QApplication::activeWindow() == first.main; }));
    Instance second(first.program, first.runtime, first.work);
    dialogActive = tests::WaitFor([&] { return QApplication::activeWindow() == about; }, 10000);
    EXPECT_TRUE(second.EndsWithin(5000));
    about->reject();
  }));
  EXPECT_TRUE(dialogActive);
}

}  // namespace
