#include "platform/text.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <QString>
#include <cerrno>
#include <cstdio>
#include <random>
#include <thread>
#include <string>
#include <vector>

namespace {

using namespace platform::text;

using tests::Hex;

// Checks that bytes come back unchanged through UTF-8 and through a QString;
// returns a description of the first way they do not, or "".
std::string RoundTripFault(const std::string& bytes) {
  const std::string viaUtf8 = FromUtf8(ToUtf8(bytes));
  if (viaUtf8 != bytes) return Hex(bytes) + " -> UTF-8 -> " + Hex(viaUtf8);
  const std::string viaQString = FromQString(ToQString(bytes));
  if (viaQString != bytes) return Hex(bytes) + " -> QString -> " + Hex(viaQString);
  return "";
}

TEST(Text, EveryOneAndTwoByteStringSurvivesARoundTrip) {
  std::vector<std::string> faults;
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    if (auto fault = RoundTripFault(one); !fault.empty()) faults.push_back(fault);
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      if (auto fault = RoundTripFault(two); !fault.empty()) faults.push_back(fault);
    }
  }
  EXPECT_EQ(faults.size(), 0u);
  for (std::size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
}

// Each thread keeps the characters it has converted: whatever it has converted
// before, in whatever order, a text converts as in a thread that starts afresh.
// The reference: glibc's iconv asked character by character, as the
// conversion tables are made (a decoded character counts only when it encodes
// back to the same bytes; anything else is the byte's escape).
struct Iconv {
  iconv_t decode = iconv_open("UTF-8", "CP932");
  iconv_t encode = iconv_open("CP932", "UTF-8");
  ~Iconv() {
    iconv_close(decode);
    iconv_close(encode);
  }
  // 1 converted, 0 invalid, -1 incomplete.
  static int Convert(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    out.clear();
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return errno == EINVAL ? -1 : 0;
    out.assign(buffer, outPtr);
    return inLeft == 0 ? 1 : 0;
  }
  // UTF-8 of the bytes, or "" when they are no character that round-trips;
  // incomplete tells a lead byte alone.
  std::string Decode(const std::string& bytes, bool& incomplete) const {
    std::string utf8, back;
    const int r = Convert(decode, bytes, utf8);
    incomplete = r < 0;
    if (r != 1 || Convert(encode, utf8, back) != 1 || back != bytes) return "";
    return utf8;
  }
};

std::string Escape(unsigned char b) { return QString(QChar(char16_t(0xF700 + b))).toStdString(); }

TEST(Text, ConvertsAsGlibcIconvDoes) {
  const Iconv reference;
  ASSERT_NE(reference.decode, reinterpret_cast<iconv_t>(-1));
  std::vector<std::string> faults;
  for (int a = 0x80; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    bool lead = false;
    const std::string alone = reference.Decode(one, lead);
    const std::string expected = alone.empty() ? Escape(static_cast<unsigned char>(a)) : alone;
    if (ToUtf8(one) != expected) faults.push_back(Hex(one) + " -> " + Hex(ToUtf8(one)));
    if (!lead) continue;
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      bool incomplete = false;
      const std::string pair = reference.Decode(two, incomplete);
      // Not a character: the lead byte's escape, then the trail byte on its own.
      const std::string want = !pair.empty() ? pair : Escape(static_cast<unsigned char>(a)) + ToUtf8(two.substr(1));
      if (ToUtf8(two) != want) faults.push_back(Hex(two) + " -> " + Hex(ToUtf8(two)) + ", not " + Hex(want));
    }
  }
  for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xF780 && cp <= 0xF7FF)) continue;
    // Not through QString, which takes a leading U+FEFF for a byte order mark.
    std::string utf8;
    if (cp < 0x800) {
      utf8 = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
      utf8 = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    } else {
      utf8 = {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)),
              char(0x80 | (cp & 0x3F))};
    }
    std::string bytes;
    // iconv drops the tag characters (U+E0000..U+E007F): no bytes is a "?" too.
    const std::string want = Iconv::Convert(reference.encode, utf8, bytes) == 1 && !bytes.empty() ? bytes : "?";
    if (FromUtf8(utf8) != want) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
      faults.push_back(name + (" -> " + Hex(FromUtf8(utf8))) + ", not " + Hex(want));
    }
  }
  EXPECT_EQ(faults.size(), 0u);
  for (std::size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
  // The conversions are those of the known table.
  EXPECT_EQ(ToUtf8("\x82\xA0"), "\xE3\x81\x82");                     // あ
  EXPECT_EQ(ToUtf8("\x82"), "\xEF\x9E\x82");                          // a lead byte at the end: its escape
  EXPECT_EQ(FromUtf8("\xE3\x81\x82\xE3\x81\x82"), "\x82\xA0\x82\xA0");
}

// The conversions touch nothing shared: threads at once give the same.
TEST(Text, ThreadsConvertAlike) {
  std::string all;
  for (int a = 0x80; a < 256; ++a) {
    for (int b = 0x40; b < 256; b += 3) all += {static_cast<char>(a), static_cast<char>(b)};
  }
  const std::string here = ToUtf8(all);
  std::vector<std::string> there(4);
  std::vector<std::thread> threads;
  for (auto& out : there) threads.emplace_back([&all, &out] { out = FromUtf8(ToUtf8(all)); });
  for (auto& t : threads) t.join();
  for (const auto& out : there) EXPECT_EQ(out, FromUtf8(here));
}

TEST(Text, LongerMixedStringsSurviveARoundTrip) {
  // Bytes chosen to make lead and trail bytes, invalid bytes and characters that
  // decode to a character encoded elsewhere (0xED 0x40, 0x87 0x90) follow each
  // other in every combination.
  const std::string alphabet =
      "A\\~\r\n "
      "\x40\x5C\x7E\x7F\x80\x81\x87\x90\x9F\xA0\xA1\xDF\xE0\xED\xEE\xEF\xF0\xF9\xFA\xFC\xFD\xFF";
  std::mt19937 random(932);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(3, 40);
  std::vector<std::string> faults;
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    for (int n = length(random); n > 0; --n) bytes += alphabet[pick(random)];
    if (auto fault = RoundTripFault(bytes); !fault.empty()) faults.push_back(fault);
  }
  const std::string realistic = Sjis("設定ファイル：C:\\Program Files\\表示ソフト\\ﾃｽﾄ① ～");
  if (auto fault = RoundTripFault(realistic + "\x80\xFF" + realistic); !fault.empty()) {
    faults.push_back(fault);
  }
  EXPECT_EQ(faults.size(), 0u);
  for (std::size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
}

TEST(Text, KnownCharactersConvertBothWays) {
  const struct {
    std::string utf8;
    std::string cp932;
  } cases[] = {
      {"", ""},
      {"Hello, World!\r\n", "Hello, World!\r\n"},
      {"\\~", "\\~"},
      {"日本語ｱｲｳ", "\x93\xFA\x96\x7B\x8C\xEA\xB1\xB2\xB3"},
      {"表ソ", "\x95\x5C\x83\x5C"},  // trail byte 0x5C
      {"ア", "\x83\x41"},            // trail byte 'A'
      {"～", "\x81\x60"},            // U+FF5E
      {"①", "\x87\x40"},
      {"Ⅰ", "\x87\x54"},  // NEC row 13, preferred over the IBM code FA 4A
      {"ⅰ", "\xFA\x40"},
      {"纊", "\xFA\x5C"},      // IBM extension, preferred over the NEC-selected ED 40
      {"\uE000", "\xF0\x40"},  // user-defined area
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Sjis(c.utf8)), Hex(c.cp932)) << c.utf8;
    EXPECT_EQ(ToUtf8(c.cp932), c.utf8) << Hex(c.cp932);
    EXPECT_EQ(ToQString(c.cp932), QString::fromUtf8(c.utf8.data(), c.utf8.size())) << Hex(c.cp932);
    EXPECT_EQ(Hex(FromQString(QString::fromUtf8(c.utf8.data(), c.utf8.size()))), Hex(c.cp932));
  }
}

TEST(Text, BytesThatAreNoCharacterDecodeToPrivateUseEscapes) {
  const struct {
    std::string cp932;
    std::u16string decoded;
  } cases[] = {
      {"\x80", u"\uF780"},
      {"\xA0", u"\uF7A0"},
      {"\xFD\xFE\xFF", u"\uF7FD\uF7FE\uF7FF"},
      {"a\x81", u"a\uF781"},    // lead byte at the end
      {"\x81\n", u"\uF781\n"},  // invalid trail: decoded afresh
      {"\x81\x7F", u"\uF781\x7F"},
      {"\x85\x40", u"\uF785@"},  // unassigned row
      {"\x81\xFD\x81\x40", u"\uF781\uF7FD\u3000"},
      {"\x81\x81\x40", u"\uFF1D@"},  // the second 0x81 is a trail byte
      // Codes that decode to a character whose own code is another one.
      {"\xED\x40", u"\uF7ED@"},
      {"\x87\x90", u"\uF787\uF790"},
      {"\xFA\x4A", u"\uF7FAJ"},
  };
  for (const auto& c : cases) {
    const QString decoded = ToQString(c.cp932);
    EXPECT_EQ(decoded, QString::fromStdU16String(c.decoded)) << Hex(c.cp932);
    EXPECT_EQ(FromQString(decoded), c.cp932) << Hex(c.cp932);
  }
}

TEST(Text, CharactersCp932CannotHoldEncodeAsQuestionMarks) {
  const struct {
    std::string utf8;
    std::string cp932;
  } cases[] = {
      {"caf\u00E9", "caf?"},
      {"a\U0001F600b", "a?b"},
      {"한국어", "???"},
      {"\uF77F\uF780", "?\x80"},  // only U+F780..U+F7FF are byte escapes
      // Malformed UTF-8: each stray byte is one '?'.
      {"\xC3", "?"},
      {"\xE6\x97", "??"},
      {"\xED\xA0\x80", "???"},       // surrogate
      {"\xF0\x8F\x9E\x80", "????"},  // overlong form of U+F780
      {"\xFF\x41", "?A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(FromUtf8(c.utf8)), Hex(c.cp932)) << Hex(c.utf8);

  const QChar loneSurrogate(static_cast<char16_t>(0xD800));
  EXPECT_EQ(FromQString(QString("x") + loneSurrogate + "y"), "x?y");
}

}  // namespace
