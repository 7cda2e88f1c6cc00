#include "support/first_copy.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <cstdlib>

#include "app/notify_app.h"
#include "platform/app_name.h"
#include "platform/instance.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "ui/main_dlg.h"

namespace tests {

bool WithFirstCopysDialogOpen(const std::string& name,
                              const std::function<void(FirstCopy& first, QDialog* about)>& whileOpen) {
  FirstCopy first;
  TempDir bin;
  first.program = CopyProgramAs(bin, name);
  setenv("XDG_RUNTIME_DIR", first.runtime.path().c_str(), 1);
  CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  platform::SingleInstance instance(name, first.work.path());
  if (!instance.Acquire()) {
    ADD_FAILURE() << "the instance " << name << " is held already";
    return false;
  }
  instance.Listen([&dlg] { ActivateFromSecondStart(dlg, platform::ApplicationName()); });
  first.main = dlg.GetDlgItem(1000).widget()->window();
  bool opened = false;
  WhenModal<QDialog>([&](QDialog* about) {
    opened = true;
    whileOpen(first, about);
  });
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED), 0);
  return opened;
}

}  // namespace tests
