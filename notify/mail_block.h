// The mail as one block of SMTP data: the header lines, the converted text with
// CR LF line ends and its leading periods doubled, and the end-of-data line.
#pragma once

#include <string>
#include <string_view>

// The text as SMTP data lines: every line end (a bare LF, a bare CR or CR LF)
// becomes CR LF, a period that begins a line gets a second one in front of it,
// and a last line without a line end gets CR LF.
std::string MailDataLines(std::string_view text);

// "To: " with the addresses of mailTo (each followed by ",", as the session
// gathers them) without the last ",", "MIME-Version", "Content-Type" and
// "X-mailer", then MailDataLines of text (already ISO-2022-JP) and ".\r\n".
std::string BuildMailBlock(std::string_view mailTo, std::string_view text);
