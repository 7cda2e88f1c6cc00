#include "platform/window/dialog_widget.h"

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

namespace platform {

void DialogWidget::SetOuterRect(const QRect& outer) {
  wantedOuter_ = outer;
  ApplyOuterRect();
}

void DialogWidget::ApplyOuterRect() {
  if (wantedOuter_.isNull()) return;
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  appliedFrame_ = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
  move(wantedOuter_.topLeft());
  const int height = wantedOuter_.height() - appliedFrame_.top() - appliedFrame_.bottom();
  if (fixedWidth_ > 0) {
    setFixedSize(fixedWidth_, height);
  } else {
    resize(wantedOuter_.width() - appliedFrame_.left() - appliedFrame_.right(), height);
  }
}

void DialogWidget::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // A window of a fixed size is never maximised (a window manager that ignores
  // its size hints may still ask): it goes back to its normal state.
  if (fixedWidth_ > 0 && e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
  }
}

bool DialogWidget::event(QEvent* e) {
  const bool result = QDialog::event(e);
  if (!wantedOuter_.isNull() &&
      (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins now(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                       frame.bottom() - client.bottom());
    if (now != appliedFrame_) ApplyOuterRect();
  }
  return result;
}

}  // namespace platform
