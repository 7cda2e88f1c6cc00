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
      const long waitedMs = (NowUs() - static_cast<long>(lParam)) / 1000;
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
  poster_ = std::thread([this] {
    while (!stop_.load()) {
      window_->PostMessage(kProbeMessage, 0, static_cast<LPARAM>(NowUs()));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

ResponseProbe::~ResponseProbe() {
  stop_ = true;
  poster_.join();
}

}  // namespace tests
