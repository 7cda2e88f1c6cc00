#include "notify/text/sjis_to_jis.h"

#include "notify/text/halfwidth_kana.h"

namespace {

constexpr char kToTwoByte[] = "\x1B$B";
constexpr char kToAscii[] = "\x1B(B";
constexpr std::uint16_t kGeta = 0x222E;  // 〓, for a character without a JIS X 0208 code

constexpr bool IsShiftControl(unsigned char b) { return b == 0x1B || b == 0x0E || b == 0x0F; }
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }
constexpr bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

std::uint16_t SjisCodeToJis(unsigned char s1, unsigned char s2) {
  if (!IsLeadByte(s1) || !IsTrailByte(s2)) return 0;
  const int row = s1 <= 0x9F ? s1 - 0x81 : s1 - 0xC1;
  const int first = 2 * row + (s2 < 0x9F ? 0x21 : 0x22);
  const int second = s2 <= 0x7E ? s2 - 0x1F : s2 <= 0x9E ? s2 - 0x20 : s2 - 0x7E;
  return static_cast<std::uint16_t>(first << 8 | second);
}

std::string SjisToJis(std::string_view text) {
  std::string out;
  bool twoByte = false;
  std::size_t i = 0;
  while (i < text.size() && text[i] != '\0') {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (twoByte) out += kToAscii;
      twoByte = false;
      // The shift controls of the encoding itself (ESC, SO, SI) would switch the
      // reader's mode behind the encoder's back.
      out += IsShiftControl(b) ? '?' : static_cast<char>(b);
      ++i;
      continue;
    }
    if (!twoByte) out += kToTwoByte;
    twoByte = true;
    const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : '\0');
    std::uint16_t jis = 0;
    if (IsHalfwidthKana(b)) {
      int consumed = 1;
      jis = HalfwidthKanaToJis(b, next, consumed);
      i += static_cast<std::size_t>(consumed);
    } else if (IsTrailByte(next)) {
      jis = SjisCodeToJis(b, next);
      i += 2;
    } else {
      // A byte that cannot end a pair (a control such as CR, a digit, the end of
      // the text) is not taken into it: only the lead byte is consumed.
      ++i;
    }
    if (jis == 0) jis = kGeta;
    out += static_cast<char>(jis >> 8);
    out += static_cast<char>(jis & 0xFF);
  }
  if (twoByte) out += kToAscii;
  out += "\r\n";
  return out;
}
