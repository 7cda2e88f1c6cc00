// The encoding a template or mail text was written in. The program's texts are
// Shift-JIS; Linux editors write UTF-8. The rule: a text that begins with the
// UTF-8 byte order mark is UTF-8; a text of ASCII bytes only is ASCII; a text
// that is valid UTF-8 is UTF-8 when it is not also valid Shift-JIS, or when it
// holds a character of three or four UTF-8 bytes (every kana and kanji is one).
// Anything else is Shift-JIS, as before: a short text of half-width katakana
// can also be read as two-byte UTF-8, and the program's own encoding wins then.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding { Ascii, ShiftJis, Utf8, Utf8Bom };

// cut: the text is the first bytes of a longer file, so a character cut at its
// end is no reason to doubt the rest.
TextEncoding DetectTextEncoding(std::string_view bytes, bool cut = false);

// "ASCII", "Shift-JIS", "UTF-8", "UTF-8 with BOM".
const char* EncodingName(TextEncoding encoding);

bool IsUtf8(TextEncoding encoding);

// A UTF-8 text (with or without its byte order mark, a character cut at its end
// dropped) in Shift-JIS; unmapped counts the characters that Shift-JIS has no
// code for, which became "?".
std::string Utf8TextToSjis(std::string_view utf8, std::size_t* unmapped = nullptr);
