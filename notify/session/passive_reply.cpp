/*
 * Finds the data port in a server's reply to a passive-mode command, working on the text alone and
 * giving nullopt for whatever does not fit. ParseEpsvPort checks one fixed layout at the first
 * parenthesis, while ParsePasvPort tries each run of digits until six numbers follow. Both read
 * their digits through Number, which bounds every value before it is used.
 */
#include "notify/session/passive_reply.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number at text[*i] (at most max, at most 5 digits); *i moves past it.
std::optional<unsigned> Number(std::string_view text, std::size_t* i, unsigned max) {
  std::size_t j = *i;
  unsigned value = 0;
  while (j < text.size() && IsDigit(text[j]) && j - *i < 5) value = value * 10 + static_cast<unsigned>(text[j++] - '0');
  // A sixth digit fails the number instead of splitting it, and five digits cannot overflow. On
  // failure *i stays where it was.
  if (j == *i || (j < text.size() && IsDigit(text[j])) || value > max) return std::nullopt;
  *i = j;
  return value;
}

// The six numbers h1,h2,h3,h4,p1,p2 starting at text[start]: the port.
std::optional<std::uint16_t> SixNumbersAt(std::string_view text, std::size_t start) {
  std::size_t i = start;
  unsigned values[6] = {};
  for (int n = 0; n < 6; ++n) {
    if (n > 0) {
      if (i >= text.size() || text[i] != ',') return std::nullopt;
      ++i;
    }
    const std::optional<unsigned> v = Number(text, &i, 255);
    if (!v) return std::nullopt;
    values[n] = *v;
  }
  // High byte first: 25,46 gives 25 * 256 + 46 = 6446.
  const unsigned port = values[4] * 256 + values[5];
  if (port == 0) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

}  // namespace

std::optional<std::uint16_t> ParseEpsvPort(std::string_view reply) {
  const std::size_t open = reply.find('(');
  // From here on, reply[open + 1] to reply[open + 4] exist.
  if (open == std::string_view::npos || open + 5 > reply.size()) return std::nullopt;
  const char d = reply[open + 1];
  if (d < 33 || d > 126 || IsDigit(d)) return std::nullopt;
  if (reply[open + 2] != d || reply[open + 3] != d) return std::nullopt;
  std::size_t i = open + 4;
  const std::optional<unsigned> port = Number(reply, &i, 65535);
  if (!port || *port == 0 || i + 1 >= reply.size() || reply[i] != d || reply[i + 1] != ')') return std::nullopt;
  return static_cast<std::uint16_t>(*port);
}

std::optional<std::uint16_t> ParsePasvPort(std::string_view reply) {
  // After the reply code, at the first digit that begins six numbers.
  for (std::size_t i = 3; i < reply.size(); ++i) {
    // Only the start of a digit run is tried, so 1192,... is not taken up again at 192. Starting
    // at 3 also keeps i - 1 in range.
    if (!IsDigit(reply[i]) || IsDigit(reply[i - 1])) continue;
    if (std::optional<std::uint16_t> port = SixNumbersAt(reply, i)) return port;
  }
  return std::nullopt;
}
