// The settings file's reader and writer on any file text: a value written
// reads back as it was given, and every other line, comments and other keys
// included, stays byte for byte.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/system/profile_parse.h"

namespace pp = platform::profile_parse;

namespace {

// A section or key name as the program's tables hold them: printable ASCII
// without the characters that the format gives a meaning, no blank at either
// end; upper and lower case mixed, since names compare without case.
std::string Name(std::string_view raw) {
  std::string name;
  for (char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E || c == '[' || c == ']' || c == '=' || c == ';') continue;
    name += c;
  }
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? std::string("Key") : name;
}

// A value as a single-line edit gives it: any bytes but the line ends.
std::string Value(std::string_view raw) {
  std::string value;
  for (char c : raw) {
    if (c != '\r' && c != '\n' && c != '\0') value += c;
  }
  return value;
}

bool SameLine(const pp::Line& a, const pp::Line& b) { return a.content == b.content && a.end == b.end; }

// b keeps every line of a, except that the last line of a may have gained a
// line end.
bool SameLineOrEnded(const pp::Line& a, const pp::Line& b, bool lastOfA) {
  return SameLine(a, b) || (lastOfA && a.content == b.content && (a.end.empty() || a.end == "\r") && b.end == "\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string section = Name(input.Text(20));
  const std::string key = Name(input.Text(20));
  const std::string value = Value(input.Text(60));
  const std::string_view text = input.Rest();

  std::string joined;
  for (const pp::Line& line : pp::SplitLines(text)) joined.append(line.content).append(line.end);
  FUZZ_CHECK(joined == text);

  const std::string written = pp::WithValue(text, section, key, value);
  const auto read = pp::FindValue(written, section, key);
  FUZZ_CHECK(read.has_value());
  FUZZ_CHECK(pp::Unquote(*read) == value);
  // The value read back is written again without a change to the file.
  FUZZ_CHECK(pp::WithValue(written, section, key, value) == written);

  // One line changed in place, or one or two lines (the key, the section)
  // added; every other line as it was.
  const std::vector<pp::Line> before = pp::SplitLines(text);
  const std::vector<pp::Line> after = pp::SplitLines(written);
  FUZZ_CHECK(after.size() >= before.size() && after.size() <= before.size() + 2);
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t differences = 0;
  while (i < before.size() && j < after.size()) {
    if (SameLineOrEnded(before[i], after[j], i + 1 == before.size())) {
      ++i;
      ++j;
    } else if (after.size() == before.size()) {
      ++differences;  // the key's line
      ++i;
      ++j;
    } else {
      ++differences;  // an added line
      ++j;
    }
  }
  differences += after.size() - j;
  FUZZ_CHECK(i == before.size());
  FUZZ_CHECK(differences <= 2 && (after.size() != before.size() || differences <= 1));
  return 0;
}
