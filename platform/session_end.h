// Requests from outside the program to end it: SIGTERM and SIGHUP (the desktop
// session ending, a logout, a kill) and the session manager's quit; and the
// session manager's request to commit the program's data before the session ends.
#pragma once

#include <functional>
#include <memory>

namespace platform {

// While it lives, each request to end calls onEnd, and each request to commit
// calls onSave, later on the GUI thread from its event loop: a signal handler only
// writes a byte to a pipe that a socket notifier watches. A request that arrives
// while onEnd runs is dropped. The signals get back their former handling when
// the object goes.
class SessionEndWatch {
 public:
  SessionEndWatch(std::function<void()> onEnd, std::function<void()> onSave);
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Ends every running event loop (modal dialogs, message boxes, menus, the main
// window's run); a loop started afterwards returns at once. The way to end the
// program from inside any nested loop.
void QuitAllLoops();

}  // namespace platform
