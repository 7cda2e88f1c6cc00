#include "notify/text/mail_block.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "notify/text/base64.h"
#include "notify/text/halfwidth_kana.h"
#include "notify/text/mail_line_length.h"
#include "notify/text/sjis_to_jis.h"

namespace {

constexpr std::size_t kToLineWidth = 78;       // the line length RFC 5322 asks for
constexpr std::size_t kEncodedLineWidth = 76;  // RFC 2047's limit for lines with encoded-words
constexpr std::size_t kEncodedWordWidth = 75;  // RFC 2047's limit for one encoded-word
constexpr std::string_view kWordStart = "=?ISO-2022-JP?B?";
constexpr std::string_view kWordEnd = "?=";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// RFC 5322's dot-atom-text: the form a Message-ID's right part must take.
bool IsAtext(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}
bool IsDotAtom(std::string_view s) {
  if (s.empty() || s.front() == '.' || s.back() == '.') return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.' ? s[i + 1] == '.' : !IsAtext(s[i])) return false;
  }
  return true;
}

// An address that can stand in a header as it is: printable ASCII, no blank,
// one "@" with something on either side.
bool IsPlainAddress(std::string_view s) {
  const std::size_t at = s.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 == s.size()) return false;
  for (char c : s) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// A line of the text and the line end after it ("\r\n", "\r", "\n", or "" for
// the last line), cut as MailDataLines cuts them.
struct Line {
  std::string_view text;
  std::string_view end;
};

Line LineAt(std::string_view text, std::size_t pos) {
  std::size_t stop = pos;
  while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
  std::size_t endSize = 0;
  if (stop < text.size()) endSize = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1;
  return {text.substr(pos, stop - pos), text.substr(stop, endSize)};
}

// The length of the field name when line begins a header field ("Name:" with a
// name of printable ASCII other than ":"), else 0.
std::size_t FieldNameLength(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] > ' ' && line[i] <= '~' && line[i] != ':') ++i;
  return i > 0 && i < line.size() && line[i] == ':' ? i : 0;
}

// The text's header lines: the header fields it begins with and their
// continuation lines, up to its first empty line or first line that is neither
// (a text that begins with its body has none). size is where the rest begins.
struct HeaderPart {
  std::vector<Line> lines;
  std::vector<std::string_view> names;
  std::size_t size = 0;
};

HeaderPart SplitHeaderPart(std::string_view text) {
  HeaderPart part;
  while (part.size < text.size()) {
    const Line line = LineAt(text, part.size);
    const std::size_t name = FieldNameLength(line.text);
    if (name > 0) {
      part.names.push_back(line.text.substr(0, name));
    } else if (part.lines.empty() || line.text.empty() || !IsBlank(line.text[0])) {
      break;
    }
    part.lines.push_back(line);
    part.size += line.text.size() + line.end.size();
  }
  return part;
}

bool HasField(const HeaderPart& part, std::string_view name) {
  for (std::string_view n : part.names) {
    if (EqualsNoCase(n, name)) return true;
  }
  return false;
}

std::size_t EncodedWordSize(std::size_t jisBytes) {
  return kWordStart.size() + (jisBytes + 2) / 3 * 4 + kWordEnd.size();
}

// The bytes SjisToJis takes as one character at i, so that text cut at these
// points converts piece by piece as it does whole.
std::size_t SjisCharSize(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  const auto next = static_cast<unsigned char>(i + 1 < s.size() ? s[i + 1] : '\0');
  if (IsHalfwidthKana(b)) {
    int consumed = 1;
    HalfwidthKanaToJis(b, next, consumed);
    return static_cast<std::size_t>(consumed);
  }
  const bool trail = (next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xFC);
  return trail ? 2 : 1;
}

// SjisToJis without the line end it appends: a complete ISO-2022-JP string
// that begins and ends in ASCII.
std::string JisOf(std::string_view sjis) {
  std::string jis = SjisToJis(sjis);
  jis.resize(jis.size() - 2);
  return jis;
}

// Writes one header line's words, keeping the column to fold before a word
// that would pass 76 characters (a line's first word stays on it whatever its
// length).
class HeaderWriter {
 public:
  explicit HeaderWriter(std::string& out) : out_(out) {}

  void Plain(std::string_view blank, std::string_view word, bool isWord) {
    if (isWord && hasWord_ && !blank.empty() && column_ + blank.size() + word.size() > kEncodedLineWidth) Fold();
    Put(blank);
    Put(word);
    hasWord_ = hasWord_ || isWord;
  }

  void Encoded(std::string_view blank, std::string_view sjis) {
    // Encoded-words must stand apart from the field name: a blank after the
    // colon is no change to the value, since readers drop it.
    std::string_view sep = blank.empty() ? std::string_view(" ") : blank;
    std::size_t pos = 0;
    while (pos < sjis.size()) {
      const std::size_t first = SjisCharSize(sjis, pos);
      if (hasWord_ &&
          column_ + sep.size() + EncodedWordSize(JisOf(sjis.substr(pos, first)).size()) > kEncodedLineWidth) {
        Fold();
      }
      std::size_t room = kEncodedLineWidth - std::min(kEncodedLineWidth, column_ + sep.size());
      if (room > kEncodedWordWidth) room = kEncodedWordWidth;
      // The longest run of whole characters whose word fits; one at least.
      std::size_t end = pos + first;
      std::string jis = JisOf(sjis.substr(pos, end - pos));
      while (end < sjis.size()) {
        const std::size_t next = end + SjisCharSize(sjis, end);
        std::string longer = JisOf(sjis.substr(pos, next - pos));
        if (EncodedWordSize(longer.size()) > room) break;
        jis = std::move(longer);
        end = next;
      }
      Put(sep);
      Put(kWordStart);
      Put(Base64(jis));
      Put(kWordEnd);
      hasWord_ = true;
      pos = end;
      sep = " ";  // the blank between adjacent encoded-words is no part of the text
    }
  }

 private:
  void Put(std::string_view s) {
    out_ += s;
    column_ += s.size();
  }
  void Fold() {
    out_ += "\r\n";
    column_ = 0;
    hasWord_ = false;
  }

  std::string& out_;
  std::size_t column_ = 0;
  bool hasWord_ = false;
};

// A header line that holds non-ASCII text: the field name and ASCII words as
// they are, each run of words with non-ASCII text (with the blanks inside it)
// as encoded-words, folded before a word where a line would pass 76
// characters.
std::string EncodeHeaderLine(std::string_view line) {
  std::string out;
  HeaderWriter writer(out);
  std::size_t pos = FieldNameLength(line);
  if (pos > 0) {
    ++pos;  // the colon
    writer.Plain({}, line.substr(0, pos), true);
  }
  // The words and the blanks before each.
  struct Word {
    std::string_view blank;
    std::string_view word;
  };
  std::vector<Word> words;
  while (pos < line.size()) {
    const std::size_t blankStart = pos;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const std::size_t wordStart = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    words.push_back({line.substr(blankStart, wordStart - blankStart), line.substr(wordStart, pos - wordStart)});
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (IsAscii(words[i].word)) {
      writer.Plain(words[i].blank, words[i].word, !words[i].word.empty());
      continue;
    }
    std::size_t last = i;
    while (last + 1 < words.size() && !IsAscii(words[last + 1].word)) ++last;
    const char* begin = words[i].word.data();
    const char* end = words[last].word.data() + words[last].word.size();
    writer.Encoded(words[i].blank, std::string_view(begin, static_cast<std::size_t>(end - begin)));
    i = last;
  }
  return out;
}

// "To: " and the addresses, each but the last followed by ","; a line that
// would pass 78 characters is folded before the address (an address too long
// for any line stands alone on its own).
std::string ToLine(std::string_view mailTo) {
  std::string out = "To: ";
  std::size_t column = out.size();
  bool hasAddress = false;
  std::size_t pos = 0;
  while (pos < mailTo.size()) {
    std::size_t comma = mailTo.find(',', pos);
    if (comma == std::string_view::npos) comma = mailTo.size();
    const std::string_view address = mailTo.substr(pos, comma - pos);
    pos = comma + 1;
    const bool last = pos >= mailTo.size();
    const std::size_t width = address.size() + (last ? 0 : 1);
    if (hasAddress && column + width > kToLineWidth) {
      out += "\r\n ";
      column = 1;
    }
    out += address;
    if (!last) out += ',';
    column += width;
    hasAddress = true;
  }
  return FoldLongHeaderLine(out) + "\r\n";
}

// The right part of the Message-ID: the host's name when it is a full domain
// name, else the sender's domain, else "localhost".
std::string MessageIdDomain(const MailHeaderValues& values) {
  if (values.hostName.find('.') != std::string::npos && IsDotAtom(values.hostName)) return values.hostName;
  const std::size_t at = values.sender.rfind('@');
  if (at != std::string::npos && IsDotAtom(std::string_view(values.sender).substr(at + 1))) {
    return values.sender.substr(at + 1);
  }
  return "localhost";
}

// Days since 1970-01-01 as a date of the proleptic Gregorian calendar.
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
}

}  // namespace

std::string MailDataLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  bool lineStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
      lineStart = true;
      continue;
    }
    // A line of the data that begins with a period would otherwise be taken
    // apart by the server, and a line holding only one would end the mail.
    if (lineStart && c == '.') out += '.';
    out += c;
    lineStart = false;
  }
  if (!lineStart) out += "\r\n";  // the end-of-data line must stand on its own
  return out;
}

std::string MailDate(std::int64_t localSeconds, int utcOffsetSeconds) {
  static constexpr const char* kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 1970-01-01
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::int64_t days = localSeconds / 86400;
  std::int64_t seconds = localSeconds % 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  std::int64_t year = 0;
  unsigned month = 1;
  unsigned day = 1;
  CivilFromDays(days, year, month, day);
  const int offsetMinutes = (utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02u %s %04lld %02d:%02d:%02d %c%02d%02d", kDays[((days % 7) + 7) % 7], day,
                kMonths[month - 1], static_cast<long long>(year), static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), utcOffsetSeconds < 0 ? '-' : '+',
                offsetMinutes / 60, offsetMinutes % 60);
  return text;
}

std::string BuildMailBlock(std::string_view mailTo, std::string_view sjisText, const MailHeaderValues& values) {
  const std::size_t zero = sjisText.find('\0');
  if (zero != std::string_view::npos) sjisText = sjisText.substr(0, zero);
  const HeaderPart part = SplitHeaderPart(sjisText);

  std::string text = ToLine(mailTo);
  text +=
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/plain;charset=iso-2022-jp\r\n"
      "X-mailer: TAVEK Mailer\r\n";
  if (IsPlainAddress(values.sender) && !HasField(part, "From")) text += "From: " + values.sender + "\r\n";
  if (!HasField(part, "Date")) text += "Date: " + MailDate(values.localSeconds, values.utcOffsetSeconds) + "\r\n";
  if (!HasField(part, "Message-ID")) {
    text += "Message-ID: <" + values.messageIdLeft + "@" + MessageIdDomain(values) + ">\r\n";
  }
  for (const Line& line : part.lines) {
    text += FoldLongHeaderLine(IsAscii(line.text) ? JisOf(line.text) : EncodeHeaderLine(line.text));
    text += line.end;
  }
  text += BreakLongBodyLines(SjisToJis(sjisText.substr(part.size)));

  std::string block = MailDataLines(text);
  block += ".\r\n";
  return block;
}
