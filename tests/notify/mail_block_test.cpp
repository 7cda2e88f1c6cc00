// The mail block: its header lines, CR LF for every kind of line end, the
// doubled leading periods (the first line's included), and the end-of-data line.
#include "notify/mail_block.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHeaders =
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain;charset=iso-2022-jp\r\n"
    "X-mailer: TAVEK Mailer\r\n";

TEST(MailDataLines, SendsEveryLineEndAsCrLfAndDoublesLeadingPeriods) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"CR LF stays", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"bare LF", "a\nb\n", "a\r\nb\r\n"},
      {"bare CR", "a\rb\r", "a\r\nb\r\n"},
      {"mixed, LF CR is two line ends", "a\nb\rc\r\nd\n\re\r\n", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"},
      {"CR CR LF: a bare CR, then CR LF", "a\r\r\n", "a\r\n\r\n"},
      {"empty lines stay", "\r\n\n\r\n", "\r\n\r\n\r\n"},
      {"a single period", "a\r\n.\r\nb\r\n", "a\r\n..\r\nb\r\n"},
      {"a single period after a bare LF", "a\n.\nb\n", "a\r\n..\r\nb\r\n"},
      {"the first line", ".first\r\n", "..first\r\n"},
      {"two periods become three", "..x\r\n", "...x\r\n"},
      {"not at the line's start", "a.b\r\n x.\r\n", "a.b\r\n x.\r\n"},
      {"after an ISO-2022-JP line", "\x1B$B$\"\x1B(B\r\n.\r\n", "\x1B$B$\"\x1B(B\r\n..\r\n"},
      {"a last line without its end", "a\r\n.", "a\r\n..\r\n"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MailDataLines(c.in), c.out);
  }
}

TEST(BuildMailBlock, PutsTheHeadersBeforeTheTextAndEndsTheData) {
  EXPECT_EQ(BuildMailBlock("a@example.jp,b@example.jp,", "Hello\n.\n\r\n"),
            "To: a@example.jp,b@example.jp\r\n" + kHeaders + "Hello\r\n..\r\n\r\n.\r\n");
  // One recipient; a text that begins with its own header line and an empty line.
  EXPECT_EQ(BuildMailBlock("a@example.jp,", "Subject: IP\r\n\r\nbody\r\n"),
            "To: a@example.jp\r\n" + kHeaders + "Subject: IP\r\n\r\nbody\r\n.\r\n");
  // No recipient named: the "To: " line stays, empty.
  EXPECT_EQ(BuildMailBlock("", "\r\n"), "To: \r\n" + kHeaders + "\r\n.\r\n");
}

}  // namespace
