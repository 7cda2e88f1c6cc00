#include "support/when_blocking.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/sockets.h"

namespace tests {
namespace {

void PollBlocking(std::function<void()> action, int triesLeft) {
  if (platform::WSAIsBlocking()) {
    action();
    return;
  }
  if (triesLeft == 0) {
    ADD_FAILURE() << "no blocking call waited";
    return;
  }
  QTimer::singleShot(10, [action = std::move(action), triesLeft] { PollBlocking(action, triesLeft - 1); });
}

}  // namespace

void WhenBlocking(std::function<void()> action) {
  QTimer::singleShot(0, [action = std::move(action)] { PollBlocking(action, 3000); });
}

}  // namespace tests
