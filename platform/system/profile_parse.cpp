#include "platform/system/profile_parse.h"

namespace platform::profile_parse {
namespace {

constexpr std::string_view kNewLine = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The name in a section header line ("[name]" after optional blanks), nullopt
// for any other line. The closing bracket is looked for character by
// character, since ']' can be the trail byte of a double-byte character; a
// header without one takes the rest of the line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  std::size_t i = 0;
  while (i < line.size() && line[i] != ']') i += IsLeadByte(line[i]) ? 2 : 1;
  return Trim(line.substr(0, i));
}

struct KeyLine {
  std::string_view key;    // trimmed
  std::string_view value;  // trimmed
};

// A line with a '=' that is not a comment. '=' is below the trail byte range,
// so the first one is always a real one.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (!trimmed.empty() && trimmed.front() == ';') return std::nullopt;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Where key and section are in a file's lines.
struct Location {
  std::size_t keyLine = kNone;     // the first line of key in a section of that name
  std::size_t section = kNone;     // the header of the first section of that name
  std::size_t sectionEnd = kNone;  // its last line that is neither blank nor a comment
};

Location Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Location where;
  bool inMatch = false;  // inside a section of that name
  bool inFirst = false;  // inside the first one
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view content = lines[i].content;
    if (const auto name = SectionName(content)) {
      inMatch = NamesEqual(*name, section);
      inFirst = inMatch && where.section == kNone;
      if (inFirst) where.section = where.sectionEnd = i;
      continue;
    }
    // Blank lines and comments just before the next header stay with that header.
    const std::string_view trimmed = Trim(content);
    if (inFirst && !trimmed.empty() && trimmed.front() != ';') where.sectionEnd = i;
    if (inMatch && where.keyLine == kNone) {
      const auto keyLine = ParseKeyLine(content);
      if (keyLine && NamesEqual(keyLine->key, key)) where.keyLine = i;
    }
  }
  return where;
}

}  // namespace

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      const std::size_t contentLength = text.back() == '\r' ? text.size() - 1 : text.size();
      lines.push_back({text.substr(0, contentLength), text.substr(contentLength)});
      break;
    }
    const std::size_t contentLength = lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf;
    lines.push_back(
        {text.substr(0, contentLength), text.substr(contentLength, lf + 1 - contentLength)});
    text.remove_prefix(lf + 1);
  }
  return lines;
}

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(a[i])) {
      // Equal lead bytes keep both texts in step; the trail byte must match exactly.
      if (a[i] != b[i]) return false;
      if (++i < a.size() && a[i] != b[i]) return false;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const Location where = Locate(lines, section, key);
  if (where.keyLine == kNone) return std::nullopt;
  return ParseKeyLine(lines[where.keyLine].content)->value;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<unsigned int> ParseUnsigned(std::string_view value) {
  if (value.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (value[0] == '+' || value[0] == '-') {
    negative = value[0] == '-';
    ++i;
  }
  const auto digit = [&](std::size_t at, unsigned base) -> int {
    if (at >= value.size()) return -1;
    const char c = value[at];
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  unsigned base = 10;
  if (digit(i, 10) == 0 && i + 1 < value.size() && (value[i + 1] == 'x' || value[i + 1] == 'X') &&
      digit(i + 2, 16) >= 0) {
    base = 16;
    i += 2;
  }
  unsigned int result = 0;  // unsigned: a value too large wraps around
  for (int d; (d = digit(i, base)) >= 0; ++i) result = result * base + static_cast<unsigned>(d);
  return negative ? 0u : result;
}

std::string Quoted(std::string_view value) {
  const bool blankAtAnEnd = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  const bool enclosed = Unquote(value).size() != value.size();
  if (!blankAtAnEnd && !enclosed) return std::string(value);
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted.append("\"").append(value).append("\"");
  return quoted;
}

std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view rawValue) {
  const std::string value = Quoted(rawValue);
  std::vector<Line> lines = SplitLines(text);
  const Location where = Locate(lines, section, key);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  const auto append = [&](const Line& line) {
    out.append(line.content);
    out.append(line.end);
  };

  if (where.keyLine != kNone) {
    const std::string_view writtenKey = ParseKeyLine(lines[where.keyLine].content)->key;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i != where.keyLine) {
        append(lines[i]);
        continue;
      }
      out.append(writtenKey).append("=").append(value).append(lines[i].end);
    }
    return out;
  }

  // A line that is followed by another must end in a line end.
  const auto ended = [](Line line) {
    if (line.end.empty() || line.end == "\r") line.end = kNewLine;
    return line;
  };
  if (where.section != kNone) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i != where.sectionEnd) {
        append(lines[i]);
        continue;
      }
      append(ended(lines[i]));
      out.append(key).append("=").append(value).append(kNewLine);
    }
    return out;
  }

  for (std::size_t i = 0; i < lines.size(); ++i) {
    append(i + 1 == lines.size() ? ended(lines[i]) : lines[i]);
  }
  out.append("[").append(section).append("]").append(kNewLine);
  out.append(key).append("=").append(value).append(kNewLine);
  return out;
}

}  // namespace platform::profile_parse
