// Half-width katakana (the single bytes 0xA1 to 0xDF of Shift-JIS) in their
// full-width JIS X 0208 forms.
#pragma once

#include <cstdint>

constexpr bool IsHalfwidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// The JIS X 0208 code of the half-width katakana b. A voiced or semi-voiced sound
// mark in next (0xDE, 0xDF) is joined where the joined form exists (0xB6 0xDE gives
// 0x252C); consumed is then 2, otherwise 1.
std::uint16_t HalfwidthKanaToJis(unsigned char b, unsigned char next, int& consumed);
