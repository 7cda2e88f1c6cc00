#include "platform/text.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <QString>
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
TEST(Text, KeptCharactersConvertAsAFreshThreadDoes) {
  std::vector<std::string> texts;
  for (int a = 0x80; a < 256; ++a) {
    texts.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  std::vector<std::string> codePoints;
  for (char32_t cp = 0x80; cp < 0x10000; cp += 7) {
    if (cp < 0xD800 || cp > 0xDFFF) codePoints.push_back(QString(QChar(cp)).toStdString());
  }
  const auto convert = [&](bool backwards) {
    std::vector<std::string> out(texts.size() + codePoints.size());
    for (std::size_t n = 0; n < texts.size(); ++n) {
      const std::size_t i = backwards ? texts.size() - 1 - n : n;
      out[i] = ToUtf8(texts[i]);
    }
    for (std::size_t n = 0; n < codePoints.size(); ++n) {
      const std::size_t i = backwards ? codePoints.size() - 1 - n : n;
      out[texts.size() + i] = FromUtf8(codePoints[i]);
    }
    return out;
  };
  const std::vector<std::string> here = convert(false);
  const std::vector<std::string> hereAgain = convert(false);
  std::vector<std::string> fresh;
  std::thread([&] { fresh = convert(true); }).join();
  EXPECT_TRUE(here == hereAgain);
  ASSERT_EQ(fresh.size(), here.size());
  int differences = 0;
  for (std::size_t i = 0; i < here.size() && differences < 20; ++i) {
    if (fresh[i] != here[i]) {
      ++differences;
      ADD_FAILURE() << (i < texts.size() ? Hex(texts[i]) : Hex(codePoints[i - texts.size()])) << ": " << Hex(here[i])
                    << " here, " << Hex(fresh[i]) << " in a fresh thread";
    }
  }
  // The conversions are those of the known table.
  EXPECT_EQ(ToUtf8("\x82\xA0"), "\xE3\x81\x82");                     // あ
  EXPECT_EQ(ToUtf8("\x82"), "\xEF\x9E\x82");                          // a lead byte at the end: its escape
  EXPECT_EQ(FromUtf8("\xE3\x81\x82\xE3\x81\x82"), "\x82\xA0\x82\xA0");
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
