// The clipboard: CP932 text put on it as plain text.
#pragma once

#include <string_view>

namespace platform {

// Replaces the clipboard's content with text; does nothing when there is no
// clipboard (no GUI application).
void SetClipboardText(std::string_view cp932);

}  // namespace platform
