// Shift-JIS (code page 932) text: the program holds its texts as CP932 bytes in
// std::string; these helpers convert at the widget and file boundaries.
//
// Bytes that are not valid CP932 never fail a conversion: each such byte b
// (0x80..0xFF) decodes to the private-use character U+F700 + b, and that
// character encodes back to the byte b, so such bytes survive a round trip
// through a widget or a file name unchanged. A character that CP932 cannot
// represent encodes as '?'.
#pragma once

#include <string>
#include <string_view>

class QString;

namespace platform::text {

// A UTF-8 literal (as written in the sources) in CP932.
std::string Sjis(std::string_view utf8);

// CP932 bytes to UTF-8 and back.
std::string ToUtf8(std::string_view cp932);
std::string FromUtf8(std::string_view utf8);

// CP932 bytes to a QString and back (the widget boundary).
QString ToQString(std::string_view cp932);
std::string FromQString(const QString& text);

}  // namespace platform::text
