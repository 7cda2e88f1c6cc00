// The EPSV and PASV reply parsers: any reply parses; a port found is never 0
// and is written in the reply; a reply built from a port, after text of the
// input's that cannot be mistaken for one, gives that port back.
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "notify/session/passive_reply.h"

namespace {

bool Contains(std::string_view text, unsigned number) {
  return text.find(std::to_string(number)) != std::string_view::npos;
}

// The text with the characters that could begin or carry a port taken out.
std::string Filler(std::string_view text, std::string_view drop) {
  std::string out;
  for (char c : text) {
    if (drop.find(c) == std::string_view::npos && !(c >= '0' && c <= '9')) out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned port = (unsigned{input.Byte()} << 8 | input.Byte()) % 65535 + 1;
  std::uint8_t delimiter = input.Byte() % 94 + 33;
  if (delimiter >= '0' && delimiter <= '9') delimiter = '|';
  const std::string_view text = input.Text(64);
  const std::string_view reply = input.Rest();

  if (const auto p = ParseEpsvPort(reply)) FUZZ_CHECK(*p != 0 && Contains(reply, *p));
  if (const auto p = ParsePasvPort(reply)) {
    FUZZ_CHECK(*p != 0);
    FUZZ_CHECK(Contains(reply, *p / 256) && Contains(reply, *p % 256));
  }

  const std::string d(3, static_cast<char>(delimiter));
  const std::string epsv = "229 " + Filler(text, "(") + "(" + d + std::to_string(port) + d[0] + ")" + std::string(text);
  FUZZ_CHECK(ParseEpsvPort(epsv) == port);
  const std::string pasv = "227 " + Filler(text, "") + "(192,0,2,7," + std::to_string(port / 256) + "," +
                           std::to_string(port % 256) + ")" + std::string(text);
  FUZZ_CHECK(ParsePasvPort(pasv) == port);
  return 0;
}
