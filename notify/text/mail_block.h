// The mail as one block of SMTP data: the header lines, the converted text with
// CR LF line ends and its leading periods doubled, and the end-of-data line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text as SMTP data lines: every line end (a bare LF, a bare CR or CR LF)
// becomes CR LF, a period that begins a line gets a second one in front of it,
// and a last line without a line end gets CR LF.
std::string MailDataLines(std::string_view text);

// What varies from one mail to the next: the session reads it from the
// settings, the machine and the clock; tests fix it.
struct MailHeaderValues {
  std::string sender;             // the sender (the "mail from:" text); "From:" only when it is an address
  std::string hostName;           // the machine's host name, "" when unknown
  std::int64_t localSeconds = 0;  // the local wall time, seconds since 1970-01-01 00:00 of the local calendar
  int utcOffsetSeconds = 0;       // local time minus UTC
  std::string messageIdLeft;      // the random left part of the "Message-ID:"
};

// "Date:" value of RFC 5322: "Sun, 20 Dec 2026 10:54:08 +0900", English names
// whatever the locale.
std::string MailDate(std::int64_t localSeconds, int utcOffsetSeconds);

// The header lines the session writes, then the text's own header lines, its
// body, and ".\r\n":
//   "To: " with the addresses of mailTo (each followed by ",", as the session
//   gathers them), folded before an address where a line would pass 78
//   characters; "MIME-Version", "Content-Type", "X-mailer"; then "From:" (when
//   the sender is an address), "Date:" and "Message-ID:", each only when the
//   text's header lines lack it.
// sjisText is the expanded template (Shift-JIS, up to its first zero byte). Its
// leading header field lines (up to its first empty line or first line that is
// no header field) go out as they are when ASCII, as ISO-2022-JP encoded-words
// folded within 76 characters otherwise; the rest is converted by SjisToJis.
// Both pass through MailDataLines.
std::string BuildMailBlock(std::string_view mailTo, std::string_view sjisText, const MailHeaderValues& values);

// The values for a mail sent now from sender: the clock's local time and its
// offset, the host name, 16 random bytes in hexadecimal for the Message-ID.
MailHeaderValues MailHeaderValuesNow(const std::string& sender);
