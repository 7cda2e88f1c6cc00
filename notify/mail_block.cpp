#include "notify/mail_block.h"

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

std::string BuildMailBlock(std::string_view mailTo, std::string_view text) {
  std::string block = "To: ";
  if (!mailTo.empty()) block += mailTo.substr(0, mailTo.size() - 1);
  block +=
      "\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/plain;charset=iso-2022-jp\r\n"
      "X-mailer: TAVEK Mailer\r\n";
  block += MailDataLines(text);
  block += ".\r\n";
  return block;
}
