#include "platform/background.h"

#include <QCoreApplication>
#include <QPointer>
#include <system_error>
#include <thread>

namespace platform {

bool RunInBackground(std::function<void()> work, std::function<void()> done) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  QPointer<QCoreApplication> target(app);
  try {
    std::thread([work = std::move(work), done = std::move(done), target]() mutable {
      work();
      // The application may be gone by now (the process ends while a router is
      // still silent): then nothing is posted.
      if (target.isNull()) return;
      QMetaObject::invokeMethod(target.data(), std::move(done), Qt::QueuedConnection);
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace platform
