// A message window that records every message it receives, for tests of what
// the platform posts.
#pragma once

#include <vector>

#include "platform/window.h"

namespace tests {

struct Message {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class MessageRecorder : public platform::Window {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back({message, wParam, lParam});
    return 0;
  }
  // How many of the recorded messages carry this wParam.
  int CountFor(WPARAM wParam) const {
    int n = 0;
    for (const Message& m : messages) n += m.wParam == wParam ? 1 : 0;
    return n;
  }
  std::vector<Message> messages;
};

}  // namespace tests
