// A message window: posted messages reach WindowProc in the order they were
// posted; SendMessage calls it at once; timers deliver WM_TIMER with their id;
// named properties can be set and removed. WindowProc's default processing is
// the window's message map.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/message_map.h"
#include "platform/types.h"

namespace platform {

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Queues a message for WindowProc. Safe to call from any thread. done (when
  // given) runs once the message has been handled, or dropped with the window.
  void PostMessage(UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> done = {});
  // Calls WindowProc at once and returns its result.
  LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Starts timer id with the interval; setting a running id restarts it.
  void SetTimer(UINT id, UINT milliseconds);
  void KillTimer(UINT id);
  bool IsTimerRunning(UINT id) const;
  // Milliseconds until the timer fires next; -1 when it is not running (tests).
  int TimerRemainingMs(UINT id) const;

  void SetProp(const std::string& name, std::intptr_t value);
  std::intptr_t GetProp(const std::string& name) const;  // 0 when not set
  void RemoveProp(const std::string& name);

  // Every message of the window passes here. The default is DefaultProcessing.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // The message map, then DefWindowProc when no entry matches.
  LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam);
  // What the window does with a message its map does not handle.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  void SetMessageMap(MessageMap map);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Processes pending events and posted messages until none are left (tests, and
// callers that must let queued messages run).
void ProcessPendingMessages();

}  // namespace platform
