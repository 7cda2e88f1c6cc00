// Cutting a fuzz input into the parts a target needs, the same way in every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, 0 when none is left.
  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  // A text whose length (at most max) the next byte gives.
  std::string_view Text(std::size_t max) {
    std::size_t n = Byte() % (max + 1);
    if (n > rest_.size()) n = rest_.size();
    const std::string_view text = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return text;
  }
  // Whatever is left.
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};
