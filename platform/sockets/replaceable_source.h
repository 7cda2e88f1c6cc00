// A list that the system gives, whose source tests can replace: the current
// source (the system's own while none is set), read and swapped under a lock
// so that any thread may ask.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace platform {

template <class Result>
class ReplaceableSource {
 public:
  using Source = std::function<Result()>;

  Result Get(Result (*system)()) {
    Source source;
    {
      std::lock_guard lock(mutex_);
      source = source_;
    }
    return source ? source() : system();
  }

  // An empty function restores the system's own; returns the one in place.
  Source Set(Source source) {
    std::lock_guard lock(mutex_);
    std::swap(source_, source);
    return source;
  }

 private:
  std::mutex mutex_;
  Source source_;
};

}  // namespace platform
