// The address echo answer and the strict dotted-decimal parser: any text
// parses without a fault; an address found prints back as the very text it was
// read from (the strict form has one spelling per address), and an address
// printed and wrapped in blanks and line ends is read back.
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "net/address_class.h"
#include "net/echo_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::uint32_t address = 0;
  for (int i = 0; i < 4; ++i) address = address << 8 | input.Byte();
  const std::uint8_t blanks = input.Byte();
  const std::string_view text = input.Rest();

  if (const auto a = ParseDottedIpv4(text)) FUZZ_CHECK(DottedIpv4(*a) == text);
  if (const auto a = ParseEchoAnswer(text)) {
    const std::string printed = DottedIpv4(*a);
    FUZZ_CHECK(text.find(printed) != std::string_view::npos);
    (void)ClassifyIpv4(*a);
  }

  FUZZ_CHECK(ParseDottedIpv4(DottedIpv4(address)) == address);
  static constexpr std::string_view kBlanks[] = {"", " ", "\r\n", "\n", "\t ", " \r\n\r\n"};
  const std::string body =
      std::string(kBlanks[blanks % 6]) + DottedIpv4(address) + std::string(kBlanks[blanks / 6 % 6]);
  FUZZ_CHECK(ParseEchoAnswer(body) == address);
  return 0;
}
