// GetField: the fields of any text, joined again with their delimiter, give
// the text back; field 0, fields beyond the last and negative numbers are
// empty.
#include <climits>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "settings/text_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const char delimiter = static_cast<char>(input.Byte());
  const std::string_view text = input.Rest().substr(0, 4096);
  int fields = 1;
  for (char c : text) fields += c == delimiter;

  std::string joined;
  for (int n = 1; n <= fields; ++n) {
    if (n > 1) joined += delimiter;
    joined += GetField(text, delimiter, n);
  }
  FUZZ_CHECK(joined == text);
  FUZZ_CHECK(GetField(text, delimiter, 0).empty());
  FUZZ_CHECK(GetField(text, delimiter, -1).empty());
  FUZZ_CHECK(GetField(text, delimiter, fields + 1).empty());
  FUZZ_CHECK(GetField(text, delimiter, INT_MAX).empty());
  FUZZ_CHECK(GetField(text, delimiter, INT_MIN).empty());
  return 0;
}
