#include "notify/text/mail_line_length.h"

namespace {

constexpr std::string_view kToTwoByte = "\x1b$B";
constexpr std::string_view kToAscii = "\x1b(B";

// Where a body line is broken: room is left for the longest unit (an escape
// sequence), the switch back to ASCII and a doubled period.
constexpr std::size_t kBodyBreakAt = kMailLineLimit - 8;

}  // namespace

namespace {

// A header line may begin with a period (any printable name makes a field),
// which goes out doubled: a byte of room is kept for it.
constexpr std::size_t kHeaderRoom = kMailLineLimit - 1;

// One physical line folded.
void FoldLine(std::string_view line, std::string& out) {
  std::size_t room = kHeaderRoom;
  while (line.size() > room) {
    // The last blank that leaves the piece within the limit; a fold before a
    // blank keeps the text as it was once unfolded.
    const std::size_t blank = line.find_last_of(" \t", room);
    if (blank != std::string_view::npos && blank > 0) {
      out.append(line.substr(0, blank)).append("\r\n");
      line.remove_prefix(blank);
      room = kHeaderRoom;
    } else {
      // One word longer than a line: folded inside it, a blank its cost.
      out.append(line.substr(0, room)).append("\r\n ");
      line.remove_prefix(room);
      room = kHeaderRoom - 1;
    }
  }
  out.append(line);
}

}  // namespace

std::string FoldLongHeaderLine(std::string_view line) {
  if (line.size() < kHeaderRoom) return std::string(line);
  std::string out;
  out.reserve(line.size() + line.size() / 256);
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find("\r\n", start);
    FoldLine(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), out);
    if (end == std::string_view::npos) break;
    out.append("\r\n");
    start = end + 2;
  }
  return out;
}

std::string BreakLongBodyLines(std::string_view jis) {
  std::string out;
  out.reserve(jis.size() + jis.size() / 128);
  std::size_t column = 0;
  bool twoByte = false;
  std::size_t i = 0;
  while (i < jis.size()) {
    const char c = jis[i];
    if (c == '\r' || c == '\n') {
      out += c;
      column = 0;
      ++i;
      continue;
    }
    // The unit that starts here: an escape sequence, a two-byte character, a byte.
    std::size_t unit = 1;
    if (c == '\x1b' && i + 2 < jis.size()) {
      unit = 3;
    } else if (twoByte) {
      unit = 2;
    }
    if (unit > jis.size() - i) unit = jis.size() - i;
    if (column >= kBodyBreakAt) {
      if (twoByte) {
        out.append(kToAscii).append("\r\n").append(kToTwoByte);
        column = kToTwoByte.size();
      } else {
        out.append("\r\n");
        column = 0;
      }
    }
    const std::string_view piece = jis.substr(i, unit);
    if (piece == kToTwoByte) twoByte = true;
    if (piece == kToAscii) twoByte = false;
    out.append(piece);
    column += unit;
    i += unit;
  }
  return out;
}
