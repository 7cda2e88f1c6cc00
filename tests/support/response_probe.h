// Whether a window stays responsive: a thread posts a message to a probe
// window every 20 ms, stamped with the time of posting, and the window notes
// how long the longest one waited before it was handled. Messages are handled
// only while the GUI thread dispatches; a step that blocks it shows here. Time
// in which the whole process was held up by the machine is not counted.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/window.h"

namespace tests {

class ResponseProbe {
 public:
  ResponseProbe();
  ~ResponseProbe();
  ResponseProbe(const ResponseProbe&) = delete;
  ResponseProbe& operator=(const ResponseProbe&) = delete;

  // The longest wait so far, in milliseconds, and how many messages were handled.
  long LongestWaitMs() const { return longestMs_.load(); }
  long Handled() const { return handled_.load(); }

 private:
  class ProbeWindow;
  std::unique_ptr<ProbeWindow> window_;
  std::atomic<bool> stop_{false};
  std::atomic<long> longestMs_{0};
  std::atomic<long> handled_{0};
  std::atomic<long> stalledUs_{0};
  std::thread poster_;
  std::thread reference_;
};

}  // namespace tests
