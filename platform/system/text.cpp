// CP932 conversions on glibc iconv.
//
// Decoding goes one character at a time so that a byte iconv rejects can be
// kept as its private-use escape and decoding can go on at the next byte. A
// character is also kept as an escape when it would not encode back to the
// same bytes: glibc (like Windows) decodes the NEC-selected IBM extensions
// (lead bytes 0xED/0xEE) and the duplicates between the NEC row 13 and the IBM
// extensions to characters whose preferred encoding is another code, and such
// a code would otherwise change on its way through a widget or a file name.
//
// What each character converts to is kept once iconv has said it (a call costs
// hundreds of instructions, and the status words and log lines of every reply
// go through here), per thread like the descriptors.
#include "platform/text.h"

#include <iconv.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform::text {
namespace {

constexpr char32_t kEscapeBase = 0xF700;
constexpr char32_t kEscapeFirst = kEscapeBase + 0x80;
constexpr char32_t kEscapeLast = kEscapeBase + 0xFF;

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// iconv descriptors are not safe to share between threads; each thread keeps
// its own pair for its lifetime.
struct Converters {
  iconv_t decode = iconv_open("UTF-8", "CP932");
  iconv_t encode = iconv_open("CP932", "UTF-8");

  Converters() = default;
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    if (decode != kNoConverter) iconv_close(decode);
    if (encode != kNoConverter) iconv_close(encode);
  }
};

Converters& ThreadConverters() {
  thread_local Converters converters;
  return converters;
}

enum class Result { Ok, Invalid, Incomplete };

// Converts all of in (one character's bytes) and appends the result to out.
Result ConvertOne(iconv_t cd, std::string_view in, std::string& out) {
  if (cd == kNoConverter) return Result::Invalid;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return errno == EINVAL ? Result::Incomplete : Result::Invalid;
  }
  if (inLeft != 0) return Result::Invalid;
  out.append(buffer, outPtr);
  return Result::Ok;
}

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

// One CP932 character's decoding, as far as it is known.
struct Decoded {
  enum State : std::uint8_t { Unknown, Ok, Lead, Invalid };
  State state = Unknown;
  std::uint8_t size = 0;
  char utf8[4] = {};
};

struct DecodeCache {
  std::array<Decoded, 256> single;                                  // by the byte (0x80 and above)
  std::array<std::unique_ptr<std::array<Decoded, 256>>, 256> pairs;  // by lead, then trail byte
};

// Decodes bytes (one, or a lead and its trail) and keeps the character only if
// it encodes back to the same bytes.
Decoded DecodeOnce(Converters& cv, std::string_view bytes) {
  Decoded d;
  std::string ch;
  std::string back;
  const Result r = ConvertOne(cv.decode, bytes, ch);
  if (r == Result::Incomplete) {
    d.state = Decoded::Lead;
  } else if (r != Result::Ok || ch.size() > sizeof d.utf8 || ConvertOne(cv.encode, ch, back) != Result::Ok ||
             back != bytes) {
    d.state = Decoded::Invalid;
  } else {
    d.state = Decoded::Ok;
    d.size = static_cast<std::uint8_t>(ch.size());
    std::copy(ch.begin(), ch.end(), d.utf8);
  }
  return d;
}

DecodeCache& ThreadDecodeCache() {
  thread_local DecodeCache cache;
  return cache;
}

}  // namespace

std::string ToUtf8(std::string_view cp932) {
  Converters& cv = ThreadConverters();
  DecodeCache& cache = ThreadDecodeCache();
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (std::size_t i = 0; i < cp932.size();) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const Decoded* d = &cache.single[b];
    if (d->state == Decoded::Unknown) cache.single[b] = DecodeOnce(cv, cp932.substr(i, 1));
    std::size_t length = 1;
    if (d->state == Decoded::Lead && i + 1 < cp932.size()) {
      auto& trails = cache.pairs[b];
      if (!trails) trails = std::make_unique<std::array<Decoded, 256>>();
      const auto t = static_cast<unsigned char>(cp932[i + 1]);
      d = &(*trails)[t];
      if (d->state == Decoded::Unknown) (*trails)[t] = DecodeOnce(cv, cp932.substr(i, 2));
      length = 2;
    }
    if (d->state == Decoded::Ok) {
      out.append(d->utf8, d->size);
      i += length;
    } else {
      AppendUtf8(out, kEscapeBase + b);
      ++i;
    }
  }
  return out;
}

namespace {

// What a code point encodes to in CP932; empty when it has no encoding. CP932
// has some 7,900 characters; the cap keeps a text of other code points from
// growing it without end.
using EncodeCache = std::unordered_map<char32_t, std::string>;
constexpr std::size_t kEncodeCacheCap = 16384;

EncodeCache& ThreadEncodeCache() {
  thread_local EncodeCache cache;
  return cache;
}

}  // namespace

std::string FromUtf8(std::string_view utf8) {
  Converters& cv = ThreadConverters();
  EncodeCache& cache = ThreadEncodeCache();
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
      auto it = cache.find(cp);
      std::string bytes;
      if (it == cache.end()) {
        if (ConvertOne(cv.encode, utf8.substr(i, length), bytes) != Result::Ok) bytes.clear();
        if (cache.size() < kEncodeCacheCap) it = cache.emplace(cp, bytes).first;
      } else {
        bytes = it->second;
      }
      out += bytes.empty() ? std::string_view("?") : std::string_view(bytes);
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
