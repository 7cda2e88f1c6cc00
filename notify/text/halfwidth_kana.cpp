#include "notify/text/halfwidth_kana.h"

namespace {

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

// JIS X 0208 codes of 0xA1 to 0xDF, in byte order.
constexpr std::uint16_t kFullwidth[] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,  // ｡｢｣､･ｦｧｨ
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,  // ｩｪｫｬｭｮｯｰ
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,  // ｱｲｳｴｵｶｷｸ
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,  // ｹｺｻｼｽｾｿﾀ
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,  // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,  // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,  // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,          // ﾙﾚﾛﾜﾝﾞﾟ
};
static_assert(sizeof kFullwidth / sizeof kFullwidth[0] == 0xDF - 0xA1 + 1);

constexpr bool TakesVoicedMark(unsigned char b) { return (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE); }
constexpr bool TakesSemiVoicedMark(unsigned char b) { return b >= 0xCA && b <= 0xCE; }
constexpr unsigned char kKanaU = 0xB3;   // ｳ, voiced: ヴ
constexpr std::uint16_t kJisVu = 0x2574;

}  // namespace

std::uint16_t HalfwidthKanaToJis(unsigned char b, unsigned char next, int& consumed) {
  const std::uint16_t base = kFullwidth[b - 0xA1];
  consumed = 2;
  if (next == kVoicedMark && b == kKanaU) return kJisVu;
  // In JIS X 0208 the voiced form follows its plain form, and the semi-voiced the voiced.
  if (next == kVoicedMark && TakesVoicedMark(b)) return base + 1;
  if (next == kSemiVoicedMark && TakesSemiVoicedMark(b)) return base + 2;
  consumed = 1;
  return base;
}
