// SjisToJis: the worked cases byte for byte, the half-width katakana rule, 7-bit
// output back in ASCII before every line end, and a cross-check with nkf.
#include "notify/text/sjis_to_jis.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

using platform::text::Sjis;

const std::string kIn = "\x1B$B";
const std::string kOut = "\x1B(B";

using tests::Hex;

struct Case {
  std::string in;
  std::string out;
};

TEST(SjisToJis, ConvertsTheWorkedCases) {
  const Case cases[] = {
      {"", "\r\n"},
      {"abc", "abc\r\n"},
      {"\x82\xA0", kIn + "\x24\x22" + kOut + "\r\n"},
      {"\x82\xA0\x82\xA2" "a\r\n", kIn + "\x24\x22\x24\x24" + kOut + "a\r\n\r\n"},
      {"a\x82\xA0\r\n", "a" + kIn + "\x24\x22" + kOut + "\r\n\r\n"},
      {"a\nb", "a\nb\r\n"},                             // a bare LF stays bare
      {std::string("a\0\x82\xA0", 4), "a\r\n"},         // a zero byte ends the text
      {"\x88\x9F\x81\x5B\x91\x97", kIn + "\x30\x21\x21\x3C\x41\x77" + kOut + "\r\n"},
      {"\xEA\xA4", kIn + "\x74\x26" + kOut + "\r\n"},   // 熙, the last row
      {"\xFA\x40", kIn + "\x22\x2E" + kOut + "\r\n"},   // IBM extension: no code, 〓
      {"\x82\xA0\x82", kIn + "\x24\x22\x22\x2E" + kOut + "\r\n"},  // a lead byte at the end
      {"\x82\x39", kIn + "\x22\x2E" + kOut + "9\r\n"},  // not a second byte: not swallowed
      {"\x82\r\n", kIn + "\x22\x2E" + kOut + "\r\n\r\n"},
      {std::string("\x82\0a", 3), kIn + "\x22\x2E" + kOut + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(SjisToJis(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(SjisCodeToJis, FollowsTheStandardArithmetic) {
  struct Code {
    unsigned s1, s2, jis;
  };
  const Code codes[] = {
      {0x82, 0xA0, 0x2422}, {0x88, 0x9F, 0x3021}, {0x81, 0x5B, 0x213C}, {0x91, 0x97, 0x4177},
      {0x81, 0x40, 0x2121}, {0x81, 0x7E, 0x215F}, {0x81, 0x80, 0x2160}, {0x81, 0x9E, 0x217E},
      {0x81, 0x9F, 0x2221}, {0x81, 0xFC, 0x227E}, {0x9F, 0xFC, 0x5E7E}, {0xE0, 0x40, 0x5F21},
      {0xEF, 0xFC, 0x7E7E},
      {0x81, 0x60, 0x2141},  // ～, which glibc's CP932 maps outside ISO-2022-JP
      {0x81, 0x7C, 0x215D},  // −, likewise
      {0x87, 0x40, 0x2D21},  // ①
      {0x80, 0x40, 0},      {0xA0, 0x40, 0},      {0xF0, 0x40, 0},      {0xFA, 0x40, 0},
      {0xFC, 0xFC, 0},      {0x81, 0x3F, 0},      {0x81, 0x7F, 0},      {0x81, 0xFD, 0},
  };
  for (const Code& c : codes) EXPECT_EQ(SjisCodeToJis(c.s1, c.s2), c.jis) << std::hex << c.s1 << ' ' << c.s2;
}

TEST(SjisToJis, TurnsHalfwidthKatakanaIntoFullWidthJoiningSoundMarks) {
  const Case cases[] = {
      {"\xB6\xDE", kIn + "\x25\x2C" + kOut + "\r\n"},                  // ｶﾞ ガ
      {"\xCA\xDF", kIn + "\x25\x51" + kOut + "\r\n"},                  // ﾊﾟ パ
      {"\xB3\xDE", kIn + "\x25\x74" + kOut + "\r\n"},                  // ｳﾞ ヴ
      {"\xDC\xDE", kIn + "\x25\x6F\x21\x2B" + kOut + "\r\n"},          // ﾜﾞ: no joined form
      {"\xB6\xDF", kIn + "\x25\x2B\x21\x2C" + kOut + "\r\n"},          // ｶﾟ likewise
      {"\xDE", kIn + "\x21\x2B" + kOut + "\r\n"},                      // ﾞ alone
      {"\xA1\xB0\xDD", kIn + "\x21\x23\x21\x3C\x25\x73" + kOut + "\r\n"},  // ｡ｰﾝ
      {"\xB6\xDE\r\n", kIn + "\x25\x2C" + kOut + "\r\n\r\n"},          // at a line end
      {"\xB6\r\n", kIn + "\x25\x2B" + kOut + "\r\n\r\n"},              // the CR is its own
      {"\xB6" "a", kIn + "\x25\x2B" + kOut + "a\r\n"},
      {"\xB6\x82\xA0", kIn + "\x25\x2B\x24\x22" + kOut + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(SjisToJis(c.in)), Hex(c.out)) << Hex(c.in);
}

// The characters of an ISO-2022-JP text: ASCII bytes as themselves, JIS X 0208
// pairs as 0x10000 + code. Records a failure for an 8-bit byte, a line end in
// two-byte mode or an odd pair, and when the text does not end in ASCII mode.
std::vector<int> Decode(const std::string& jis) {
  std::vector<int> chars;
  bool twoByte = false;
  for (std::size_t i = 0; i < jis.size();) {
    const auto b = static_cast<unsigned char>(jis[i]);
    if (b >= 0x80) ADD_FAILURE() << "8-bit byte in " << Hex(jis);
    if (jis.compare(i, 3, kIn) == 0 || jis.compare(i, 3, kOut) == 0) {
      twoByte = jis[i + 1] == '$';
      i += 3;
    } else if (twoByte) {
      if (b == '\r' || b == '\n' || i + 1 >= jis.size()) {
        ADD_FAILURE() << "line end or end in two-byte mode: " << Hex(jis);
        return chars;
      }
      chars.push_back(0x10000 + (b << 8) + static_cast<unsigned char>(jis[i + 1]));
      i += 2;
    } else {
      chars.push_back(b);
      ++i;
    }
  }
  if (twoByte) ADD_FAILURE() << "ends in two-byte mode: " << Hex(jis);
  return chars;
}

TEST(SjisToJis, StaysSevenBitAndLeavesTwoByteModeBeforeEveryLineEnd) {
  for (int a = 0x80; a < 0x100; ++a) {
    for (int b = 0; b < 0x100; ++b) {
      if (b == 0) continue;
      const std::string in{static_cast<char>(a), static_cast<char>(b), '\r', '\n'};
      const std::vector<int> chars = Decode(SjisToJis(in));
      ASSERT_GE(chars.size(), 4u) << Hex(in);
      EXPECT_EQ(std::vector<int>(chars.end() - 4, chars.end()), (std::vector<int>{'\r', '\n', '\r', '\n'})) << Hex(in);
    }
  }
}

// A stray ESC $ B (or SO, SI) in the template would leave a reader in
// two-byte mode at line ends and at the end: the shift controls become "?".
TEST(SjisToJis, ReplacesTheShiftControlsOfTheEncoding) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\x1B$Bb", "a?$Bb\r\n"},
      {"\x0E" "x\x0F", "?x?\r\n"},
      {"\x82\xA0\x1B(J", "\x1B$B\x24\x22\x1B(B?(J\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(SjisToJis(c.in), c.out) << Hex(c.in);
  for (int b = 0; b < 0x80; ++b) {
    if (b == 0) continue;
    const std::string out = SjisToJis(std::string{'\x1B', '$', 'B', static_cast<char>(b), '\r', '\n'});
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << Hex(out);
    EXPECT_EQ(out.find('\x0E'), std::string::npos) << Hex(out);
    EXPECT_EQ(out.find('\x0F'), std::string::npos) << Hex(out);
  }
}

std::string Nkf(const std::string& sjis) {
  QProcess nkf;
  nkf.start("/usr/bin/nkf", {"-S", "-j", "-m0"});
  if (!nkf.waitForStarted()) return "nkf did not start";
  nkf.write(sjis.data(), static_cast<qint64>(sjis.size()));
  nkf.closeWriteChannel();
  nkf.waitForFinished();
  const QByteArray out = nkf.readAllStandardOutput();
  return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

// The Shift-JIS bytes of the JIS X 0208 character row/cell (1-based).
std::string SjisOf(int row, int cell) {
  const int j1 = row + 0x20, j2 = cell + 0x20;
  const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  const int s2 = j2 + ((j1 & 1) != 0 ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E);
  return {static_cast<char>(s1), static_cast<char>(s2)};
}

TEST(SjisToJis, DecodesToTheSameCharactersAsNkf) {
  std::mt19937 random(1468);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> row(1, 84), cell(1, 94), kana(0xA1, 0xDF), length(1, 60);
  const std::string ascii = "abcXYZ019 .,:;!-_()<>/\t";
  std::uniform_int_distribution<std::size_t> letter(0, ascii.size() - 1);
  std::string text;  // many lines in one nkf run
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    std::string line;
    for (int n = length(random); n > 0; --n) {
      const int k = kind(random);
      if (k < 5) {
        int r = row(random);
        while (r >= 9 && r <= 15) r = row(random);  // rows JIS X 0208 leaves empty
        line += SjisOf(r, cell(random));
      } else if (k < 8) {
        line += ascii[letter(random)];
      } else {
        line += static_cast<char>(kana(random));
      }
    }
    line += (i % 7 == 0) ? "\n" : "\r\n";
    lines.push_back(line);
    text += line;
  }
  const std::string fromNkf = Nkf(text);
  ASSERT_FALSE(fromNkf.empty());
  std::vector<int> expected = Decode(fromNkf);
  expected.push_back('\r');  // SjisToJis ends every text with CR LF
  expected.push_back('\n');
  const std::vector<int> actual = Decode(SjisToJis(text));
  if (actual == expected) return;
  ADD_FAILURE() << "the conversions differ";
  for (const std::string& line : lines) {  // name the first line that differs
    std::vector<int> mine = Decode(SjisToJis(line));
    mine.resize(mine.size() - 2);
    if (mine != Decode(Nkf(line))) {
      ADD_FAILURE() << Hex(line);
      break;
    }
  }
}

}  // namespace
