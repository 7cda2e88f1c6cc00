// The EHLO capabilities parser: any reply parses; every mechanism named is a
// non-empty upper-case word without blanks, and a reply that offers "AUTH"
// with mechanisms has them found.
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "notify/session/smtp_capabilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string_view keyword = input.Text(16);
  const std::string reply(input.Rest());

  (void)Offers(reply, keyword);
  for (const std::string& m : AuthMechanisms(reply)) {
    FUZZ_CHECK(!m.empty());
    for (char c : m) FUZZ_CHECK(c != ' ' && !(c >= 'a' && c <= 'z'));
  }
  // The same reply after a line that offers two mechanisms finds them first.
  const std::vector<std::string> found = AuthMechanisms("250-AUTH plain SCRAM-SHA-256\r\n" + reply);
  FUZZ_CHECK(found.size() >= 2 && found[0] == "PLAIN" && found[1] == "SCRAM-SHA-256");
  FUZZ_CHECK(Offers("250-STARTTLS\r\n" + reply, "starttls"));
  return 0;
}
