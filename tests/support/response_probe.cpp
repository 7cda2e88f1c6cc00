#include "support/response_probe.h"

#include <algorithm>

namespace tests {
namespace {

constexpr UINT kProbeMessage = 0x7F01;

long NowUs() {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

class ResponseProbe::ProbeWindow : public platform::Window {
 public:
  explicit ProbeWindow(ResponseProbe& probe) : probe_(probe) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kProbeMessage) {
      // The time the whole process stood still meanwhile is the machine's, not the window's.
      const long stalledUs = probe_.stalledUs_.load() - static_cast<long>(wParam);
      const long waitedMs = std::max(0L, NowUs() - static_cast<long>(lParam) - stalledUs) / 1000;
      long longest = probe_.longestMs_.load();
      while (waitedMs > longest && !probe_.longestMs_.compare_exchange_weak(longest, waitedMs)) {
      }
      ++probe_.handled_;
      return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
  }

 private:
  ResponseProbe& probe_;
};

ResponseProbe::ResponseProbe() : window_(std::make_unique<ProbeWindow>(*this)) {
  // A thread that only sleeps wakes late only when the process or the machine
  // is held up (a loaded CI machine); its lateness is subtracted from the waits.
  reference_ = std::thread([this] {
    constexpr long kNapUs = 2000;
    constexpr long kSlackUs = 3000;
    long before = NowUs();
    while (!stop_.load()) {
      std::this_thread::sleep_for(std::chrono::microseconds(kNapUs));
      const long now = NowUs();
      const long late = now - before - kNapUs;
      if (late > kSlackUs) stalledUs_ += late;
      before = now;
    }
  });
  poster_ = std::thread([this] {
    while (!stop_.load()) {
      window_->PostMessage(kProbeMessage, static_cast<WPARAM>(stalledUs_.load()), static_cast<LPARAM>(NowUs()));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

ResponseProbe::~ResponseProbe() {
  stop_ = true;
  poster_.join();
  reference_.join();
}

}  // namespace tests
