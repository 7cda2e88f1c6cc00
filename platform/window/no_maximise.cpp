#include "platform/window/no_maximise.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {

class MaximiseRefusal : public QObject {
 public:
  explicit MaximiseRefusal(QWidget* window) : QObject(window), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == window_ && e->type() == QEvent::WindowStateChange &&
        (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
      // Undone once the change is through, as the window system reports it.
      QTimer::singleShot(0, window_, [w = window_] {
        w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
      });
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void SetFixedDialogFlags(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
}

void RefuseMaximise(QWidget* window) { window->installEventFilter(new MaximiseRefusal(window)); }

}  // namespace platform
