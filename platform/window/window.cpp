#include "platform/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>

#include "platform/remote_access.h"
#include "platform/sockets.h"
#include "platform/tray.h"

namespace platform {
namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage : public QEvent {
 public:
  PostedMessage(UINT m, WPARAM w, LPARAM l, std::function<void()> d)
      : QEvent(kPostedMessageEvent), message(m), wParam(w), lParam(l), done(std::move(d)) {}
  // Qt deletes a posted event after its delivery, or when it is removed unsent.
  ~PostedMessage() override {
    if (done) done();
  }
  PostedMessage(const PostedMessage&) = delete;
  PostedMessage& operator=(const PostedMessage&) = delete;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::function<void()> done;
};

// Lives on the GUI thread and hands posted messages to the window.
class Receiver : public QObject {
 public:
  explicit Receiver(Window* owner) : owner_(owner) {}
  bool event(QEvent* e) override {
    if (e->type() == kPostedMessageEvent) {
      auto* m = static_cast<PostedMessage*>(e);
      owner_->WindowProc(m->message, m->wParam, m->lParam);
      return true;
    }
    return QObject::event(e);
  }

 private:
  Window* owner_;
};

}  // namespace

struct Window::Impl {
  explicit Impl(Window* owner) : receiver(owner) {}
  Receiver receiver;
  std::map<UINT, QTimer*> timers;  // owned by receiver
  std::map<std::string, std::intptr_t> props;
  MessageMap map;
};

Window::Window() : d_(std::make_unique<Impl>(this)) {}

Window::~Window() {
  TrayDeleteAllOf(*this);
  CancelLookupsFor(this);
  CancelSocketsFor(this);
  CancelDialNotificationsFor(this);
  // Posted messages still queued for this window die with the receiver.
  QCoreApplication::removePostedEvents(&d_->receiver, kPostedMessageEvent);
}

void Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> done) {
  QCoreApplication::postEvent(&d_->receiver, new PostedMessage(message, wParam, lParam, std::move(done)));
}

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

void Window::SetTimer(UINT id, UINT milliseconds) {
  QTimer*& timer = d_->timers[id];
  if (timer == nullptr) {
    timer = new QTimer(&d_->receiver);
    // Precise: a coarse timer may fire up to 5 % late, seconds for the minute
    // tick, which is armed to the clock's minute.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &d_->receiver, [this, id] { WindowProc(WM_TIMER, id, 0); });
  }
  timer->start(static_cast<int>(milliseconds));
}

void Window::KillTimer(UINT id) {
  auto it = d_->timers.find(id);
  if (it != d_->timers.end()) it->second->stop();
}

bool Window::IsTimerRunning(UINT id) const {
  auto it = d_->timers.find(id);
  return it != d_->timers.end() && it->second->isActive();
}

int Window::TimerRemainingMs(UINT id) const {
  auto it = d_->timers.find(id);
  return it == d_->timers.end() ? -1 : it->second->remainingTime();
}

void Window::SetProp(const std::string& name, std::intptr_t value) { d_->props[name] = value; }

std::intptr_t Window::GetProp(const std::string& name) const {
  auto it = d_->props.find(name);
  return it == d_->props.end() ? 0 : it->second;
}

void Window::RemoveProp(const std::string& name) { d_->props.erase(name); }

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProcessing(message, wParam, lParam);
}

LRESULT Window::DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (d_->map.Dispatch(message, wParam, lParam, result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

LRESULT Window::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

void Window::SetMessageMap(MessageMap map) { d_->map = std::move(map); }

void ProcessPendingMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
}

}  // namespace platform
