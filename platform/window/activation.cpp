#include "platform/activation.h"

#include <cstdlib>
#include <string>
#include <utility>

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include "platform/window/raise.h"

namespace platform {
namespace {

constexpr std::size_t kMaxToken = 512;

bool Passable(const std::string& token) {
  if (token.empty() || token.size() > kMaxToken) return false;
  for (const char c : token) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// The token kept for the next activation. Not in the environment, so that the
// programs this one starts never inherit it.
std::string& Pending() {
  static std::string token;
  return token;
}

// Asks for the focus for widget's window with the kept token, if any: Qt's
// Wayland shell reads it from the environment in this call and sends it.
void Activate(QWidget* widget) {
  const std::string token = std::exchange(Pending(), std::string());
  if (!token.empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
  widget->activateWindow();
  if (!token.empty()) qunsetenv("XDG_ACTIVATION_TOKEN");
}

// Watches a shown window that is not exposed yet: once it is, and the expose
// has drawn it, the window asks for the focus. Hiding the window again drops
// the request.
class ActivateWhenExposed : public QObject {
 public:
  ActivateWhenExposed(QWindow* window, QWidget* widget) : QObject(window), widget_(widget) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window->isExposed()) {
      // Queued: the widget draws (and commits its first buffer) in its own
      // handling of this expose, before which the surface is not mapped.
      QMetaObject::invokeMethod(
          window, [widget = widget_] { if (widget) Activate(widget); }, Qt::QueuedConnection);
      deleteLater();
      window->removeEventFilter(this);
    } else if (event->type() == QEvent::Hide) {
      deleteLater();
      window->removeEventFilter(this);
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

// The modal dialog that keeps the input from the window top, if there is one.
QWidget* BlockingModal(QWidget* top) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == top) return nullptr;
  if (modal->windowModality() == Qt::ApplicationModal) return modal;
  for (QWidget* owner = modal->parentWidget(); owner != nullptr; owner = owner->parentWidget()) {
    if (owner->window() == top) return modal;
  }
  return nullptr;
}

}  // namespace

void RaiseAndActivate(QWidget* widget) {
  QWidget* top = widget->window();
  top->raise();
  if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
    Activate(top);
    return;
  }
  // A token brings one window forward: a window that a modal dialog blocks
  // could not take the keyboard, so the dialog takes the activation.
  if (QWidget* modal = BlockingModal(top)) {
    modal->raise();
    top = modal;
  }
  QWindow* window = top->windowHandle();
  if (window != nullptr && top->isVisible() && !window->isExposed()) {
    if (window->findChild<ActivateWhenExposed*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
      new ActivateWhenExposed(window, top);
    }
    return;
  }
  Activate(top);
}

std::string OwnActivationToken() {
  const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
  return token != nullptr && Passable(token) ? std::string(token) : std::string();
}

void SetPendingActivationToken(const std::string& token) { Pending() = Passable(token) ? token : std::string(); }

std::string PendingActivationToken() { return Pending(); }

}  // namespace platform
