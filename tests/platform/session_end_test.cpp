#include "platform/session_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "support/modal.h"

namespace {

TEST(SessionEndWatch, SignalsAndTheQuitEventReachTheHandlerOnTheEventLoop) {
  int ends = 0;
  int saves = 0;
  {
    platform::SessionEndWatch watch([&] { ++ends; }, [&] { ++saves; });
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(ends, 0);  // not in the signal handler
    EXPECT_TRUE(tests::WaitFor([&] { return ends == 1; }));
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_TRUE(tests::WaitFor([&] { return ends == 2; }));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(saves, 0);
  }
  // Without a watch the signal has its former handling again.
  struct sigaction now = {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(SessionEndWatch, QuitAllLoopsEndsNestedLoops) {
  int depth = 0;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      depth = 2;
      platform::QuitAllLoops();
    });
    QEventLoop inner;
    inner.exec();
    depth = depth == 2 ? 1 : -1;
  });
  QEventLoop outer;
  QTimer::singleShot(5000, &outer, [&] { depth = -2; outer.quit(); });
  outer.exec();
  EXPECT_EQ(depth, 1);
  QEventLoop later;
  EXPECT_EQ(later.exec(), -1);  // returns at once
}

}  // namespace
