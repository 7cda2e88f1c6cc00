#include "platform/dialog_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

DialogWidget::DialogWidget(std::function<LRESULT(UINT, WPARAM, LPARAM)> send, int defaultId)
    : send_(std::move(send)), defaultId_(defaultId) {}

void DialogWidget::reject() { send_(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // A focused push button takes Enter as a click; otherwise the default command.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
      button->click();
    } else {
      send_(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(defaultId_), BN_CLICKED), 0);
    }
    event->accept();
    return;
  }
  if (plain && event->key() == Qt::Key_Escape) {
    send_(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  // The close box is the system menu's Close: the dialog decides.
  event->ignore();
  send_(WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace platform
