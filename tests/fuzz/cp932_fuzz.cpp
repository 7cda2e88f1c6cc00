// The CP932 boundary: any bytes, turned into a widget's text and back, or
// into UTF-8 (a file name) and back, are the same bytes.
#include <QString>
#include <string>

#include "fuzz_check.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const QString widgetText = platform::text::ToQString(bytes);
  FUZZ_CHECK(platform::text::FromQString(widgetText) == bytes);
  const std::string utf8 = platform::text::ToUtf8(bytes);
  FUZZ_CHECK(QString::fromStdString(utf8) == widgetText);
  FUZZ_CHECK(platform::text::FromUtf8(utf8) == bytes);
  return 0;
}
