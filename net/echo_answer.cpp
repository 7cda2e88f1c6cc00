#include "net/echo_answer.h"

#include "net/address_class.h"

std::optional<std::uint32_t> ParseEchoAnswer(std::string_view body) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = body.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = body.find_last_not_of(kBlanks);
  return ParseDottedIpv4(body.substr(first, last - first + 1));
}
