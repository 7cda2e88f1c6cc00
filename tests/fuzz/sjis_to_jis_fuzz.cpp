// SjisToJis: any bytes give 7-bit ISO-2022-JP that only switches with ESC $ B
// and ESC ( B, is back in ASCII before every CR and LF and at its end, and
// ends with CR LF.
#include <string>

#include "fuzz_check.h"
#include "notify/text/sjis_to_jis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string jis = SjisToJis(text);
  FUZZ_CHECK(jis.size() >= 2 && jis.compare(jis.size() - 2, 2, "\r\n") == 0);
  bool twoByte = false;
  std::size_t pairBytes = 0;  // bytes of two-byte characters since the switch
  for (std::size_t i = 0; i < jis.size(); ++i) {
    const auto b = static_cast<unsigned char>(jis[i]);
    FUZZ_CHECK(b < 0x80);
    FUZZ_CHECK(b != 0x0E && b != 0x0F && b != 0x00);
    if (b == 0x1B) {
      FUZZ_CHECK(i + 2 < jis.size());
      const std::string_view seq(jis.data() + i + 1, 2);
      FUZZ_CHECK(seq == "$B" || seq == "(B");
      FUZZ_CHECK(pairBytes % 2 == 0);
      twoByte = seq == "$B";
      pairBytes = 0;
      i += 2;
      continue;
    }
    if (b == '\r' || b == '\n') FUZZ_CHECK(!twoByte);
    if (twoByte) {
      FUZZ_CHECK(b >= 0x21 && b <= 0x7E);
      ++pairBytes;
    }
  }
  FUZZ_CHECK(!twoByte);
  return 0;
}
