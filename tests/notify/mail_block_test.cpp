// The mail block: its header lines (the sender, the date and the message
// identifier where the text has none, the folded "To:", the text's own header
// lines as encoded-words where they are not ASCII), CR LF for every kind of
// line end, the doubled leading periods, and the end-of-data line; and what a
// standard reader (Python's email package) makes of the headers.
#include "notify/text/mail_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "notify/text/sjis_to_jis.h"
#include "platform/text.h"
#include "support/hex.h"
#include "support/mail_headers.h"

namespace {

using platform::text::Sjis;

const std::string kHeaders =
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain;charset=iso-2022-jp\r\n"
    "X-mailer: TAVEK Mailer\r\n";

// Sun, 20 Dec 2026 10:54:08 in Japan.
MailHeaderValues Values(const std::string& sender = "alice@example.jp", const std::string& host = "pc.example.net") {
  MailHeaderValues v;
  v.sender = sender;
  v.hostName = host;
  v.localSeconds = 1797764048;
  v.utcOffsetSeconds = 9 * 3600;
  v.messageIdLeft = "0f1e2d3c";
  return v;
}

const std::string kFrom = "From: alice@example.jp\r\n";
const std::string kDate = "Date: Sun, 20 Dec 2026 10:54:08 +0900\r\n";
const std::string kMessageId = "Message-ID: <0f1e2d3c@pc.example.net>\r\n";

// The lines of a block's header (up to its first empty line), without their CR LF.
std::vector<std::string> HeaderLines(const std::string& block) {
  std::vector<std::string> lines;
  for (std::size_t pos = 0;;) {
    const std::size_t end = block.find("\r\n", pos);
    if (end == std::string::npos || end == pos) return lines;
    lines.push_back(block.substr(pos, end - pos));
    pos = end + 2;
  }
}

// The physical lines of the first header field named name (its first line and
// the continuation lines after it).
std::vector<std::string> FieldLines(const std::string& block, const std::string& name) {
  std::vector<std::string> field;
  for (const std::string& line : HeaderLines(block)) {
    if (!field.empty() && (line[0] == ' ' || line[0] == '\t')) {
      field.push_back(line);
    } else if (!field.empty()) {
      break;
    } else if (line.rfind(name + ":", 0) == 0) {
      field.push_back(line);
    }
  }
  return field;
}

// The message a reader gets: the block without SMTP's end-of-data line (the
// blocks here have no doubled periods).
std::string Message(const std::string& block) { return block.substr(0, block.size() - 3); }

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

TEST(BuildMailBlock, AddsSenderDateAndIdentifierUnlessTheTextHasThemAndKeepsTheRest) {
  const std::string jisBody = SjisToJis(Sjis("本文です\r\n"));
  struct Case {
    const char* what;
    std::string sender;
    std::string text;  // Shift-JIS
    std::string out;   // after "To: a@example.jp,b@example.jp" and the three fixed lines
  };
  const Case cases[] = {
      {"no header of its own: the text follows at once", "alice@example.jp", "Hello\n.\n\r\n",
       kFrom + kDate + kMessageId + "Hello\r\n..\r\n\r\n\r\n.\r\n"},
      {"a Subject and an empty line", "alice@example.jp", "Subject: IP 192.0.2.7\r\n\r\nbody\r\n",
       kFrom + kDate + kMessageId + "Subject: IP 192.0.2.7\r\n\r\nbody\r\n\r\n.\r\n"},
      {"From, Date and Message-ID of its own, in any case, are not doubled", "alice@example.jp",
       "from: Bob <bob@example.jp>\r\nDATE: Mon, 1 Jan 2024 00:00:00 +0000\r\nmessage-id: <x@y>\r\n\r\nb\r\n",
       "from: Bob <bob@example.jp>\r\nDATE: Mon, 1 Jan 2024 00:00:00 +0000\r\nmessage-id: <x@y>\r\n\r\nb\r\n\r\n.\r\n"},
      {"only a From of its own", "alice@example.jp", "Subject: s\nFrom: bob@example.jp\n\nb",
       kDate + kMessageId + "Subject: s\r\nFrom: bob@example.jp\r\n\r\nb\r\n.\r\n"},
      {"a From in the body is no header", "alice@example.jp", "\r\nFrom: bob@example.jp\r\n",
       kFrom + kDate + kMessageId + "\r\nFrom: bob@example.jp\r\n\r\n.\r\n"},
      {"a sender that is no address gives no From", "alice", "\r\nb\r\n", kDate + kMessageId + "\r\nb\r\n\r\n.\r\n"},
      {"nor does an empty one", "", "\r\nb\r\n", kDate + kMessageId + "\r\nb\r\n\r\n.\r\n"},
      {"ASCII header lines byte for byte, continuation and shift control included", "alice@example.jp",
       "Subject: a\r\n  b.c\r\nX-Note:\x1B(J\r\n\r\nb\r\n",
       kFrom + kDate + kMessageId + "Subject: a\r\n  b.c\r\nX-Note:?(J\r\n\r\nb\r\n\r\n.\r\n"},
      {"an empty text", "alice@example.jp", "", kFrom + kDate + kMessageId + "\r\n.\r\n"},
      {"a Japanese first line is body, converted as it was", "alice@example.jp", Sjis("本文です\r\n"),
       kFrom + kDate + kMessageId + jisBody + ".\r\n"},
      {"the text ends at a zero byte", "alice@example.jp", std::string("Subject: s\0\r\nX: y\r\n", 20),
       kFrom + kDate + kMessageId + "Subject: s\r\n.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string block = BuildMailBlock("a@example.jp,b@example.jp,", c.text, Values(c.sender));
    EXPECT_EQ(block, "To: a@example.jp,b@example.jp\r\n" + kHeaders + c.out) << tests::Hex(block);
  }
}

TEST(BuildMailBlock, TakesTheMessageIdDomainFromAFullHostNameElseTheSenderElseLocalhost) {
  struct Case {
    std::string host;
    std::string sender;
    std::string id;
  };
  const Case cases[] = {
      {"pc.example.net", "alice@example.jp", "<0f1e2d3c@pc.example.net>"},
      {"pc", "alice@example.jp", "<0f1e2d3c@example.jp>"},
      {"pc", "alice", "<0f1e2d3c@localhost>"},
      {"", "", "<0f1e2d3c@localhost>"},
      {"pc.", "alice@mail.example.jp", "<0f1e2d3c@mail.example.jp>"},  // no domain name
      {"my pc.lan", "alice@", "<0f1e2d3c@localhost>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + " / " + c.sender);
    const std::string block = BuildMailBlock("a@example.jp,", "\r\n", Values(c.sender, c.host));
    EXPECT_NE(block.find("\r\nMessage-ID: " + c.id + "\r\n"), std::string::npos) << block;
  }
}

TEST(MailDate, WritesTheLocalTimeWithItsOffsetInEnglish) {
  struct Case {
    std::int64_t localSeconds;
    int offset;
    const char* date;
  };
  const Case cases[] = {
      {0, 0, "Thu, 01 Jan 1970 00:00:00 +0000"},
      {1797764048, 9 * 3600, "Sun, 20 Dec 2026 10:54:08 +0900"},
      {1709251199, -5 * 3600, "Thu, 29 Feb 2024 23:59:59 -0500"},
      {951868800, 5 * 3600 + 1800, "Wed, 01 Mar 2000 00:00:00 +0530"},
      {-1, -(3 * 3600 + 1800), "Wed, 31 Dec 1969 23:59:59 -0330"},
  };
  for (const Case& c : cases) EXPECT_EQ(MailDate(c.localSeconds, c.offset), c.date);
}

TEST(BuildMailBlock, FoldsTheToLineBeforeAnAddress) {
  struct Case {
    const char* what;
    std::vector<std::string> addresses;
  };
  std::vector<std::string> sixty;
  for (int i = 1; i <= 60; ++i) sixty.push_back("recipient" + std::to_string(i) + "@example.jp");
  std::vector<std::string> withLong = {"a@example.jp", std::string(100, 'x') + "@example.jp", "b@example.jp"};
  const Case cases[] = {{"one", {"a@example.jp"}}, {"sixty", sixty}, {"one longer than a line", withLong}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string mailTo;
    std::string expected;  // as a reader gives the field: the addresses joined by ", "
    for (const std::string& a : c.addresses) {
      mailTo += a + ",";
      expected += (expected.empty() ? "" : ", ") + a;
    }
    const std::string block = BuildMailBlock(mailTo, "\r\n", Values());
    const std::vector<std::string> lines = FieldLines(block, "To");
    ASSERT_FALSE(lines.empty()) << block;
    EXPECT_EQ(lines[0].rfind("To: " + c.addresses[0], 0), 0u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 998u);
      // Over 78 only for an address alone on its line.
      if (lines[i].find(std::string(100, 'x')) == std::string::npos) {
        EXPECT_LE(lines[i].size(), 78u) << lines[i];
      } else {
        EXPECT_EQ(lines[i], " " + std::string(100, 'x') + "@example.jp,");
      }
      // Folded before an address, never inside one.
      if (i > 0) {
        EXPECT_EQ(lines[i][0], ' ');
      }
      if (i + 1 < lines.size()) {
        EXPECT_EQ(lines[i].back(), ',') << lines[i];
      }
    }
    if (c.addresses.size() == 1) {
      EXPECT_EQ(lines, std::vector<std::string>{"To: a@example.jp"});
    }
    if (c.addresses.size() == 60) {
      EXPECT_GT(lines.size(), 10u);
    }

    const tests::DecodedHeaders headers = tests::DecodeMailHeaders(Message(block));
    EXPECT_EQ(headers.Value("To"), expected);
    EXPECT_TRUE(headers.defects.empty()) << headers.defects[0];
  }
  // No recipient named: the "To: " line stays, empty.
  EXPECT_EQ(BuildMailBlock("", "\r\n", Values()), "To: \r\n" + kHeaders + kFrom + kDate + kMessageId + "\r\n\r\n.\r\n");
}

TEST(BuildMailBlock, WritesJapaneseHeaderTextAsIso2022JpEncodedWords) {
  struct Case {
    const char* what;
    std::string line;  // UTF-8, written in Shift-JIS
    std::string out;
  };
  const Case cases[] = {
      {"one word", "Subject: 日本語", "Subject: =?ISO-2022-JP?B?GyRCRnxLXDhsGyhC?="},
      {"ASCII words around stay", "Subject: IP 192.0.2.7 のお知らせ abc",
       "Subject: IP 192.0.2.7 =?ISO-2022-JP?B?GyRCJE4kKkNOJGkkOxsoQg==?= abc"},
      {"the blank between two Japanese words is encoded with them", "Subject: 新しい アドレス",
       "Subject: =?ISO-2022-JP?B?GyRCPzckNyQkGyhCIBskQiUiJUklbCU5GyhC?="},
      {"half-width katakana as full-width, right after the colon", "Subject:ﾃｽﾄ",
       "Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?="},
      {"a continuation line", "Subject: a\r\n\tテスト", "Subject: a\r\n\t=?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string block = BuildMailBlock("a@example.jp,", Sjis(c.line + "\r\n\r\n本文\r\n"), Values());
    const std::string start = "To: a@example.jp\r\n" + kHeaders + kFrom + kDate + kMessageId;
    EXPECT_EQ(block, start + c.out + "\r\n\r\n" + SjisToJis(Sjis("本文\r\n")) + ".\r\n");
  }
}

// The words of a folded Japanese Subject: each a whole ISO-2022-JP string
// (back in ASCII at its end), every line within 76 characters, and the reader
// gets the text back.
TEST(BuildMailBlock, FoldsALongJapaneseSubjectWithin76CharactersInWholeWords) {
  // Every word holds Japanese, so the whole value goes as encoded-words.
  const std::string subject =
      "IPアドレス変更のお知らせ：新しいアドレスは192.0.2.7です。ﾃﾞｨｽﾌﾟﾚｲ 半角カナも全角で届きます。"
      "長い件名はいくつもの符号化語に分けられ、各行は七十六文字以内に折り返されます。";
  const std::string expected =  // as the words carry it: half-width katakana in full width
      "IPアドレス変更のお知らせ：新しいアドレスは192.0.2.7です。ディスプレイ 半角カナも全角で届きます。"
      "長い件名はいくつもの符号化語に分けられ、各行は七十六文字以内に折り返されます。";
  const std::string block = BuildMailBlock("a@example.jp,", Sjis("Subject: " + subject + "\r\n\r\n本文\r\n"), Values());
  const std::vector<std::string> lines = FieldLines(block, "Subject");
  ASSERT_GT(lines.size(), 3u) << block;

  static const std::regex kLine("(Subject:)? =\\?ISO-2022-JP\\?B\\?([A-Za-z0-9+/=]+)\\?=");
  std::vector<std::string> words;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LE(lines[i].size(), 76u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, kLine));  // one word a line, folded before the next
    EXPECT_EQ(m[1].matched, i == 0);
    words.push_back(m[2]);
  }

  // Each word decoded on its own by Python's codec: it ends in ASCII, and its
  // text continues the one before.
  const std::string decoded = tests::RunPython(
      "import base64, sys\n"
      "for w in sys.argv[1:]:\n"
      "    b = base64.b64decode(w)\n"
      "    ascii = b.rfind(b'\\x1b(B') >= b.rfind(b'\\x1b$B')\n"
      "    text = ('ascii ' if ascii else 'jis ') + b.decode('iso2022_jp')\n"
      "    sys.stdout.buffer.write((text + '\\n').encode('utf-8'))\n",
      words);
  std::string joined;
  std::size_t pos = 0;
  for (std::size_t end = decoded.find('\n'); end != std::string::npos; pos = end + 1, end = decoded.find('\n', pos)) {
    const std::string line = decoded.substr(pos, end - pos);
    EXPECT_EQ(line.rfind("ascii ", 0), 0u) << "a word that ends outside ASCII: " << line;
    joined += line.substr(line.find(' ') + 1);
  }
  EXPECT_EQ(joined, expected);

  const tests::DecodedHeaders headers = tests::DecodeMailHeaders(Message(block));
  EXPECT_EQ(headers.Value("Subject"), expected);
  EXPECT_TRUE(headers.defects.empty()) << headers.defects[0];
}

// A standard reader decodes every header the block carries as it was meant.
TEST(BuildMailBlock, HeadersDecodeWithPythonsEmailPackage) {
  struct Case {
    const char* what;
    std::string header;   // the template's header lines, UTF-8
    std::string subject;  // the Subject the reader gets
  };
  const Case cases[] = {
      {"Japanese and ASCII", "Subject: IP 192.0.2.7 のお知らせ abc", "IP 192.0.2.7 のお知らせ abc"},
      {"blanks between Japanese words", "Subject: 新しい  アドレス です", "新しい  アドレス です"},
      {"ASCII only", "Subject: address changed", "address changed"},
      {"a long mixed one",
       "Subject: 【通知】IPアドレスが変わりました 192.0.2.7 (自宅サーバー) 至急ご確認ください。よろしくお願いします。",
       "【通知】IPアドレスが変わりました 192.0.2.7 (自宅サーバー) 至急ご確認ください。よろしくお願いします。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string block =
        BuildMailBlock("a@example.jp,b@example.jp,", Sjis(c.header + "\r\n\r\n本文\r\n"), Values());
    const tests::DecodedHeaders headers = tests::DecodeMailHeaders(Message(block));
    EXPECT_EQ(headers.Value("Subject"), c.subject);
    EXPECT_EQ(headers.Value("From"), "alice@example.jp");
    EXPECT_EQ(headers.Value("To"), "a@example.jp, b@example.jp");
    EXPECT_EQ(headers.Value("Message-ID"), "<0f1e2d3c@pc.example.net>");
    EXPECT_EQ(headers.date, "2026-12-20T10:54:08+09:00");
    for (const char* name : {"From", "Date", "Message-ID", "Subject"}) EXPECT_EQ(headers.Count(name), 1) << name;
    EXPECT_TRUE(headers.defects.empty()) << headers.defects[0];
  }
}

// No line of the mail passes 998 bytes, whatever the template and the list
// hold; what was cut reads back as it was.
TEST(BuildMailBlock, CutsLinesThatWouldPass998Bytes) {
  const std::string longWord(1200, 'w');
  const std::string address = std::string(1100, 'a') + "@example.jp";
  std::string words;
  for (int i = 0; i < 300; ++i) words += " word";
  std::string kanji;
  for (int i = 0; i < 1500; ++i) kanji += "漢";
  // A field name may begin with a period, which goes out doubled.
  const std::string text = Sjis("Subject:" + words + "\r\nX-Long: " + longWord + "\r\n.Dotted:" + words +
                                "\r\n\r\n" + std::string(3000, '.') +
                                "\r\n" + kanji + "\r\n");
  const std::string block = BuildMailBlock("a@example.jp," + address + ",b@example.jp,", text, Values());

  std::vector<std::string> lines;
  for (std::size_t start = 0; start < block.size();) {
    const std::size_t end = block.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(block.substr(start, end - start));
    start = end + 2;
  }
  for (const std::string& line : lines) EXPECT_LE(line.size(), 998u) << line.substr(0, 40);

  // The headers unfold to what the text said: the Subject as it was (folded
  // before blanks), the long word and address with one blank in them.
  EXPECT_EQ(tests::DecodeMailHeaders(Message(block)).Value("Subject"), words.substr(1));
  const auto unfolded = [&](const std::string& name) {
    std::string field;
    std::size_t k = 0;
    while (lines[k].rfind(name, 0) != 0) ++k;
    for (field = lines[k++]; k < lines.size() && lines[k][0] == ' '; ++k) field += lines[k];
    return field;
  };
  // A fold inside a word costs one blank, nothing else.
  const auto blanksApart = [](std::string field) {
    const auto blanks = std::count(field.begin(), field.end(), ' ');
    field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
    return std::make_pair(field, blanks);
  };
  EXPECT_EQ(blanksApart(unfolded("X-Long:")), std::make_pair("X-Long:" + longWord, std::ptrdiff_t{2}));
  EXPECT_EQ(blanksApart(unfolded("To:")),
            std::make_pair("To:a@example.jp," + address + ",b@example.jp", std::ptrdiff_t{4}));

  // The body: the long ASCII line in pieces (each doubled period of a piece's
  // start removed), the Japanese one with a switch to ASCII around each break.
  std::size_t body = 0;
  while (!lines[body].empty()) ++body;
  std::string dots;
  std::size_t k = body + 1;
  for (; k < lines.size() && !lines[k].empty() && lines[k][0] == '.'; ++k) dots += lines[k].substr(1);
  EXPECT_EQ(dots, std::string(3000, '.'));
  std::string jis;
  for (; k + 1 < lines.size(); ++k) jis += lines[k] + "\r\n";
  const std::string breakInside = "\x1b(B\r\n\x1b$B";
  for (std::size_t at; (at = jis.find(breakInside)) != std::string::npos;) jis.erase(at, breakInside.size());
  EXPECT_EQ(jis, SjisToJis(Sjis(kanji + "\r\n")));
  EXPECT_EQ(lines.back(), ".");
}

}  // namespace
