// The process's window-system connection: one object for the program's life,
// created first thing in main().
#pragma once

#include <memory>

namespace platform {

class Application {
 public:
  // Headless: no display is needed or used (the offscreen platform), for the
  // one-shot transfer from the command line.
  Application(int& argc, char** argv, bool headless = false);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Resources and the default font for texts outside dialogs (message boxes, menus).
// Application's constructor calls it; tests that make their own QApplication call it.
void InitApplication();

// Runs the application's event loop until QuitAllLoops (platform/session_end.h).
void RunEventLoop();

}  // namespace platform
