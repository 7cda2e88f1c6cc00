// Build-time tool: asks glibc's iconv, once, what every CP932 byte sequence
// decodes to and what every code point encodes to, and writes the answers as
// C++ tables (platform/system/text.cpp includes them). The program then
// converts by table and never loads the CP932 gconv module.
//
//   cp932_tables OUT.inc
//
// A character is kept for decoding only when it encodes back to the same
// bytes: glibc (like Windows) decodes the NEC-selected IBM extensions and the
// duplicates between NEC row 13 and the IBM extensions to characters whose
// preferred code is another one, and such a code would otherwise change on its
// way through a widget or a file name.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum class Result { Ok, Invalid, Incomplete };

Result Convert(iconv_t cd, const std::string& in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  out.clear();
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return errno == EINVAL ? Result::Incomplete : Result::Invalid;
  }
  if (inLeft != 0) return Result::Invalid;
  out.assign(buffer, outPtr);
  return Result::Ok;
}

std::string Utf32Bytes(char32_t cp) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((cp >> (8 * i)) & 0xFF);
  return s;
}

// The single code point that cp932 decodes to and encodes back from; 0 when
// there is none.
char16_t DecodeKept(iconv_t decode, iconv_t encode, const std::string& cp932, bool& incomplete) {
  std::string utf32, back;
  const Result r = Convert(decode, cp932, utf32);
  incomplete = r == Result::Incomplete;
  if (r != Result::Ok || utf32.size() != 4) return 0;
  char32_t cp = 0;
  for (int i = 3; i >= 0; --i) cp = (cp << 8) | static_cast<unsigned char>(utf32[static_cast<std::size_t>(i)]);
  if (cp == 0 || Convert(encode, utf32, back) != Result::Ok || back != cp932) return 0;
  if (cp > 0xFFFF) {
    // The tables hold BMP characters only; a CP932 beyond it needs wider ones.
    std::fprintf(stderr, "cp932_tables: a character beyond the BMP (U+%X)\n", static_cast<unsigned>(cp));
    std::exit(1);
  }
  return static_cast<char16_t>(cp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cp932_tables OUT.inc\n");
    return 1;
  }
  const iconv_t decode = iconv_open("UTF-32LE", "CP932");
  const iconv_t encode = iconv_open("CP932", "UTF-32LE");
  if (decode == reinterpret_cast<iconv_t>(-1) || encode == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "cp932_tables: iconv has no CP932\n");
    return 1;
  }

  // Bytes 0x80..0xFF alone: a character, a lead byte, or nothing.
  std::vector<unsigned> single(128);
  std::vector<int> leads;
  for (int b = 0x80; b <= 0xFF; ++b) {
    bool incomplete = false;
    const char16_t cp = DecodeKept(decode, encode, std::string(1, static_cast<char>(b)), incomplete);
    single[static_cast<std::size_t>(b - 0x80)] = incomplete ? 0xFFFFu : cp;
    if (incomplete) leads.push_back(b);
  }
  // Each lead byte with every trail byte.
  std::vector<std::vector<unsigned>> pairs;
  for (const int lead : leads) {
    std::vector<unsigned> row(256);
    for (int t = 0; t < 256; ++t) {
      bool incomplete = false;
      row[static_cast<std::size_t>(t)] =
          DecodeKept(decode, encode, std::string{static_cast<char>(lead), static_cast<char>(t)}, incomplete);
    }
    pairs.push_back(row);
  }
  // Every code point from U+0080 on that CP932 holds, with its bytes (one
  // byte below 0x100, else lead * 256 + trail), in code point order.
  std::vector<std::pair<char32_t, unsigned>> encodes;
  for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string bytes;
    if (Convert(encode, Utf32Bytes(cp), bytes) != Result::Ok || bytes.empty() || bytes.size() > 2) continue;
    const unsigned value = bytes.size() == 1 ? static_cast<unsigned char>(bytes[0])
                                             : static_cast<unsigned char>(bytes[0]) * 256u +
                                                   static_cast<unsigned char>(bytes[1]);
    if (bytes.size() == 2 && value < 0x100) continue;  // cannot happen: leads are 0x81 and above
    encodes.emplace_back(cp, value);
  }
  iconv_close(decode);
  iconv_close(encode);

  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "cp932_tables: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out, "// Generated at build time from glibc's iconv by res/tools/cp932_tables.cpp.\n");
  std::fprintf(out, "// Bytes 0x80..0xFF alone: the character, 0xFFFF for a lead byte, 0 for none.\n");
  std::fprintf(out, "constexpr char16_t kDecodeSingle[128] = {");
  for (std::size_t i = 0; i < single.size(); ++i) std::fprintf(out, "%s0x%X", i == 0 ? "\n    " : i % 16 ? ", " : ",\n    ", single[i]);
  std::fprintf(out, "};\n\n// The lead bytes, and for each its 256 trail bytes' characters (0 for none).\n");
  std::fprintf(out, "constexpr unsigned char kLeads[%zu] = {", leads.size());
  for (std::size_t i = 0; i < leads.size(); ++i) std::fprintf(out, "%s0x%X", i == 0 ? "\n    " : i % 16 ? ", " : ",\n    ", leads[i]);
  std::fprintf(out, "};\nconstexpr char16_t kDecodePairs[%zu][256] = {", pairs.size());
  for (const auto& row : pairs) {
    std::fprintf(out, "\n  {");
    for (std::size_t i = 0; i < row.size(); ++i) std::fprintf(out, "%s0x%X", i == 0 ? "\n    " : i % 16 ? ", " : ",\n    ", row[i]);
    std::fprintf(out, "},");
  }
  std::fprintf(out, "};\n\n// Code points from U+0080 that CP932 holds, ascending, and their bytes.\n");
  std::fprintf(out, "constexpr std::size_t kEncodeCount = %zu;\n", encodes.size());
  std::fprintf(out, "constexpr char32_t kEncodeFrom[kEncodeCount] = {");
  for (std::size_t i = 0; i < encodes.size(); ++i) {
    std::fprintf(out, "%s0x%X", i == 0 ? "\n    " : i % 16 ? ", " : ",\n    ", static_cast<unsigned>(encodes[i].first));
  }
  std::fprintf(out, "};\nconstexpr std::uint16_t kEncodeTo[kEncodeCount] = {");
  for (std::size_t i = 0; i < encodes.size(); ++i) std::fprintf(out, "%s0x%X", i == 0 ? "\n    " : i % 16 ? ", " : ",\n    ", encodes[i].second);
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
