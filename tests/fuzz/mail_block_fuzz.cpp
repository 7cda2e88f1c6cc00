// The mail block, from any recipients and any template text: SMTP data lines
// only (CR LF, never a bare CR or LF), no line over 998 bytes, no line that is
// a lone "." before the end-of-data line, 7-bit text after the "To:" field.
#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "notify/text/mail_block.h"

namespace {

void CheckDataLines(std::string_view block) {
  FUZZ_CHECK(block.size() >= 5 && block.substr(block.size() - 5) == "\r\n.\r\n");
  std::size_t start = 0;
  bool inTo = true;  // the "To:" field and its continuation lines
  while (start < block.size()) {
    const std::size_t lf = block.find('\n', start);
    FUZZ_CHECK(lf != std::string_view::npos && lf > start && block[lf - 1] == '\r');
    const std::string_view line = block.substr(start, lf - 1 - start);
    FUZZ_CHECK(line.find('\r') == std::string_view::npos);
    if (line.size() > 998) std::fprintf(stderr, "a line of %zu bytes: %.80s\n", line.size(), std::string(line).c_str());
    FUZZ_CHECK(line.size() <= 998);
    if (lf + 1 < block.size()) FUZZ_CHECK(line != ".");
    if (start > 0 && !(line.size() > 0 && line[0] == ' ')) inTo = false;
    if (!inTo) {
      for (char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
    }
    start = lf + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // The session gathers the recipients as "a,b,"; they come from MAIL.LST
  // lines, which hold no line end.
  std::string mailTo(input.Text(255));
  for (char& c : mailTo) {
    if (c == '\r' || c == '\n') c = ',';
  }
  const std::string_view text = input.Rest();

  MailHeaderValues values;
  values.sender = "alice@example.jp";
  values.hostName = "host.example.jp";
  values.localSeconds = 977200000;
  values.utcOffsetSeconds = 9 * 3600;
  values.messageIdLeft = "0123456789abcdef";
  CheckDataLines(BuildMailBlock(mailTo, text, values));

  const std::string lines = MailDataLines(text) + ".\r\n";
  if (lines.size() > 3) {
    // No line-length rule here: the lines are the text's own.
    std::size_t lf = 0;
    while ((lf = lines.find('\n', lf + 1)) != std::string::npos) FUZZ_CHECK(lines[lf - 1] == '\r');
    for (std::size_t cr = lines.find('\r'); cr != std::string::npos; cr = lines.find('\r', cr + 1)) {
      FUZZ_CHECK(cr + 1 < lines.size() && lines[cr + 1] == '\n');
    }
    FUZZ_CHECK(lines.find("\r\n.\r\n") == lines.size() - 5);
  }
  return 0;
}
