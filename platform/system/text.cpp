// CP932 conversions by tables that the build takes from glibc's iconv
// (res/tools/cp932_tables.cpp): the same characters as iconv, without loading
// its CP932 module, and without a call per character.
//
// A byte that is no character (alone or as a lead byte with its trail) is
// kept as its private-use escape and decoding goes on at the next byte. A
// character is also kept as an escape when it would not encode back to the
// same bytes (the tables hold only characters that do): glibc (like Windows)
// decodes the NEC-selected IBM extensions (lead bytes 0xED/0xEE) and the
// duplicates between the NEC row 13 and the IBM extensions to characters
// whose preferred encoding is another code, and such a code would otherwise
// change on its way through a widget or a file name.
#include "platform/text.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace platform::text {
namespace {

constexpr char32_t kEscapeBase = 0xF700;
constexpr char32_t kEscapeFirst = kEscapeBase + 0x80;
constexpr char32_t kEscapeLast = kEscapeBase + 0xFF;

#include "cp932_tables.inc"

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at the start of s and its code
// point; 0 when s does not start with one (overlong forms, surrogates and
// values beyond U+10FFFF included).
std::size_t NextUtf8(std::string_view s, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string Sjis(std::string_view utf8) { return FromUtf8(utf8); }

namespace {

// The character of a lead byte and its trail; 0 when there is none.
char16_t DecodePair(unsigned char lead, unsigned char trail) {
  const auto* found = std::lower_bound(std::begin(kLeads), std::end(kLeads), lead);
  if (found == std::end(kLeads) || *found != lead) return 0;
  return kDecodePairs[found - std::begin(kLeads)][trail];
}

}  // namespace

std::string ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (std::size_t i = 0; i < cp932.size();) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    char16_t ch = kDecodeSingle[b - 0x80];
    std::size_t length = 1;
    if (ch == 0xFFFF) {
      ch = i + 1 < cp932.size() ? DecodePair(b, static_cast<unsigned char>(cp932[i + 1])) : 0;
      length = 2;
    }
    if (ch != 0) {
      AppendUtf8(out, ch);
      i += length;
    } else {
      AppendUtf8(out, kEscapeBase + b);
      ++i;
    }
  }
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t length = NextUtf8(utf8.substr(i), cp);
    if (length == 0) {
      out += '?';
      ++i;
      continue;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp >= kEscapeFirst && cp <= kEscapeLast) {
      out += static_cast<char>(cp - kEscapeBase);
    } else {
      const auto* found = std::lower_bound(std::begin(kEncodeFrom), std::end(kEncodeFrom), cp);
      if (found == std::end(kEncodeFrom) || *found != cp) {
        out += '?';
      } else {
        const std::uint16_t bytes = kEncodeTo[found - std::begin(kEncodeFrom)];
        if (bytes >= 0x100) out += static_cast<char>(bytes >> 8);
        out += static_cast<char>(bytes & 0xFF);
      }
    }
    i += length;
  }
  return out;
}

QString ToQString(std::string_view cp932) {
  const std::string utf8 = ToUtf8(cp932);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace platform::text
