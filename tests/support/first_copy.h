// The first copy of the program, in this process: the main window made, the
// instance held and listening as the program does, its version dialog open.
// For the tests of what a second start does to an open dialog.
#pragma once

#include <functional>
#include <string>

#include "support/temp_dir.h"

class QDialog;
class QWidget;

namespace tests {

struct FirstCopy {
  std::string program;  // a copy of the program under the instance's name: a second start
  TempDir runtime;      // XDG_RUNTIME_DIR, set for this process
  TempDir work;         // the settings directory the instance is held for
  QWidget* main = nullptr;
};

// Runs whileOpen while the first copy (instance name name) has its version
// dialog open; the dialog stays open until whileOpen closes it. False when
// the dialog never opened.
bool WithFirstCopysDialogOpen(const std::string& name,
                              const std::function<void(FirstCopy& first, QDialog* about)>& whileOpen);

}  // namespace tests
