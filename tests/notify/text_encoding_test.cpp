// Which encoding a text was written in, and a UTF-8 text in Shift-JIS.
#include "notify/text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace {

using platform::text::Sjis;

TEST(TextEncoding, TellsUtf8FromShiftJis) {
  struct Case {
    const char* name;
    std::string bytes;
    bool cut;
    TextEncoding expected;
  };
  const Case cases[] = {
      {"ASCII", "Now %IPADDRESS%\r\n", false, TextEncoding::Ascii},
      {"empty", "", false, TextEncoding::Ascii},
      {"UTF-8 kana and kanji", "住所のお知らせ\r\n", false, TextEncoding::Utf8},
      {"byte order mark", "\xEF\xBB\xBFtext", false, TextEncoding::Utf8Bom},
      {"Shift-JIS", Sjis("住所のお知らせ\r\n"), false, TextEncoding::ShiftJis},
      {"half-width katakana", Sjis("ﾃｽﾄ"), false, TextEncoding::ShiftJis},
      // "ﾃｽ" is also the UTF-8 of "ý": the program's own encoding wins.
      {"katakana that reads as UTF-8", Sjis("ﾃｽ"), false, TextEncoding::ShiftJis},
      {"two-byte UTF-8 that is no Shift-JIS", "voil\xC3\xA0", false, TextEncoding::Utf8},
      {"two-byte UTF-8 that is also Shift-JIS", "caf\xC3\xA9", false, TextEncoding::ShiftJis},
      {"UTF-8 cut inside a character at the read limit", "住所\xE3\x81", true, TextEncoding::Utf8},
      {"the same bytes, not cut", "住所\xE3\x81", false, TextEncoding::ShiftJis},
      {"overlong form", "\xC0\xAF", false, TextEncoding::ShiftJis},
      {"surrogate", "\xED\xA0\x80", false, TextEncoding::ShiftJis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectTextEncoding(c.bytes, c.cut), c.expected);
  }
}

TEST(TextEncoding, Utf8BecomesShiftJisWithTheUnmappedCounted) {
  std::size_t unmapped = 99;
  EXPECT_EQ(Utf8TextToSjis("\xEF\xBB\xBF住所 ? ok", &unmapped), Sjis("住所 ? ok"));
  EXPECT_EQ(unmapped, 0u);
  // An emoji has no Shift-JIS code; a character cut at the end is dropped.
  EXPECT_EQ(Utf8TextToSjis("a\xF0\x9F\x98\x80" "b住\xE6\x89", &unmapped), Sjis("a?b住"));
  EXPECT_EQ(unmapped, 1u);
}

}  // namespace
