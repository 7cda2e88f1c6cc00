// One running instance per application name: a lock file in the user's runtime
// directory, held for the process's life (the kernel drops it when the process
// ends, however it ends), and a local socket of the same name through which a
// second start asks the first to come to the front.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class SingleInstance {
 public:
  explicit SingleInstance(std::string applicationName);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock; false when another process holds it.
  bool Acquire();
  // While the lock is held: calls onActivate (on the GUI thread) whenever a second
  // start asks this instance to come to the front.
  void Listen(std::function<void()> onActivate);
  // From a second start: asks the running instance to come to the front, waiting
  // at most a moment for it; returns whether the request was delivered.
  bool ActivateRunning();

  // The lock and socket paths (tests).
  std::string LockPath() const;
  std::string SocketPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Brings the application's active modal dialog or message box, if any, to the front.
void BringLastActivePopupToFront();

}  // namespace platform
