// The Qt window behind a Dialog: turns keys and the close box into the commands
// the dialog expects.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/types.h"

namespace platform {

class DialogWidget : public QDialog {
 public:
  // command(message, wParam, lParam) hands a message to the dialog's WindowProc.
  DialogWidget(std::function<LRESULT(UINT, WPARAM, LPARAM)> send, int defaultId);

  void reject() override;  // Esc, and whatever else asks the dialog to go away

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<LRESULT(UINT, WPARAM, LPARAM)> send_;
  int defaultId_;
};

}  // namespace platform
