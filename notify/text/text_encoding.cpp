#include "notify/text/text_encoding.h"

#include <algorithm>

#include "platform/text.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool Continuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// The size of the UTF-8 character at i (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when it is not one, and the bytes
// left when the text ends inside it (incomplete set).
std::size_t Utf8CharSize(std::string_view s, std::size_t i, bool& incomplete) {
  incomplete = false;
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  std::size_t size = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    size = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    size = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    size = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < size; ++k) {
    if (i + k >= s.size()) {
      incomplete = true;
      return s.size() - i;
    }
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (c < low || c > high) : !Continuation(c)) return 0;
  }
  return size;
}

// Whether every byte of s is part of a valid UTF-8 character; wide when one of
// them takes three or four bytes. A character cut at the end counts when cut.
bool ValidUtf8(std::string_view s, bool cut, bool& wide) {
  wide = false;
  for (std::size_t i = 0; i < s.size();) {
    bool incomplete = false;
    const std::size_t size = Utf8CharSize(s, i, incomplete);
    if (size == 0) return false;
    if (incomplete) return cut;
    if (size >= 3) wide = true;
    i += size;
  }
  return true;
}

// Whether s is Shift-JIS as code page 932 lays it out: ASCII, half-width
// katakana (0xA1-0xDF), and pairs of a lead byte (0x81-0x9F, 0xE0-0xFC) and a
// trail byte (0x40-0x7E, 0x80-0xFC).
bool ValidSjis(std::string_view s, bool cut) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
    if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) return false;
    if (i + 1 >= s.size()) return cut;
    const auto t = static_cast<unsigned char>(s[i + 1]);
    if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return false;
    ++i;
  }
  return true;
}

}  // namespace

TextEncoding DetectTextEncoding(std::string_view bytes, bool cut) {
  if (bytes.substr(0, kBom.size()) == kBom) return TextEncoding::Utf8Bom;
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return TextEncoding::Ascii;
  }
  bool wide = false;
  if (ValidUtf8(bytes, cut, wide) && (wide || !ValidSjis(bytes, cut))) return TextEncoding::Utf8;
  return TextEncoding::ShiftJis;
}

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Ascii: return "ASCII";
    case TextEncoding::ShiftJis: return "Shift-JIS";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8Bom: return "UTF-8 with BOM";
  }
  return "";
}

bool IsUtf8(TextEncoding encoding) { return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom; }

std::string Utf8TextToSjis(std::string_view utf8, std::size_t* unmapped) {
  if (utf8.substr(0, kBom.size()) == kBom) utf8.remove_prefix(kBom.size());
  // A character cut at the end (the read limit) is dropped, not turned into "?".
  for (std::size_t back = 1; back <= 3 && back <= utf8.size(); ++back) {
    const std::size_t i = utf8.size() - back;
    bool incomplete = false;
    if (!Continuation(static_cast<unsigned char>(utf8[i]))) {
      if (Utf8CharSize(utf8, i, incomplete) != 0 && incomplete) utf8 = utf8.substr(0, i);
      break;
    }
  }
  std::string sjis = platform::text::FromUtf8(utf8);
  if (unmapped != nullptr) {
    const auto before = std::count(utf8.begin(), utf8.end(), '?');
    const auto after = std::count(sjis.begin(), sjis.end(), '?');
    *unmapped = static_cast<std::size_t>(after - before);
  }
  return sjis;
}
