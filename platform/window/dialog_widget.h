// The Qt window behind a Dialog: turns keys and the close box into the commands
// the dialog expects.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <functional>

#include "platform/types.h"

namespace platform {

class DialogWidget : public QDialog {
 public:
  // command(message, wParam, lParam) hands a message to the dialog's WindowProc.
  DialogWidget(std::function<LRESULT(UINT, WPARAM, LPARAM)> send, int defaultId);

  void reject() override;  // Esc, and whatever else asks the dialog to go away

  // Places the window by its outer rectangle (frame included). The frame's size
  // is known only once the window is shown (and, under a window manager, once it
  // has been framed), so the rectangle is applied again when the frame changes.
  void SetOuterRect(const QRect& outer);
  // A window of a fixed size: its client keeps this width, and the height that an
  // outer rectangle gives becomes its fixed height, which the user cannot change.
  void SetFixedClientWidth(int width) { fixedWidth_ = width; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::function<LRESULT(UINT, WPARAM, LPARAM)> send_;
  int defaultId_;
  QRect wantedOuter_;
  QMargins appliedFrame_;
  int fixedWidth_ = 0;  // 0: the window can be resized
  void ApplyOuterRect();
};

}  // namespace platform
