// The window states a registered program can be started in, as the settings
// file and the entry dialog's list hold them (CP932), and their show commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace schedule {

// "通常のウィンドウ", "最小化", "最大化", in the order of the entry dialog's list.
const std::vector<std::string>& WindowStateTexts();

// SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED for those texts; nullopt
// for any other text, which launches nothing.
std::optional<UINT> ShowCommandFor(std::string_view windowState);

// A stored window state as shown in the language in use, and a shown one back
// to its stored (Japanese) form; any other text passes unchanged.
std::string ShownWindowState(const std::string& stored);
std::string StoredWindowState(const std::string& shown);

}  // namespace schedule
