#include "schedule/window_state.h"

#include "platform/text.h"
#include "platform/translate.h"

namespace schedule {

const std::vector<std::string>& WindowStateTexts() {
  static const std::vector<std::string> texts{
      platform::text::Sjis("通常のウィンドウ"),
      platform::text::Sjis("最小化"),
      platform::text::Sjis("最大化"),
  };
  return texts;
}

std::optional<UINT> ShowCommandFor(std::string_view windowState) {
  static constexpr UINT kCommands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
  const std::vector<std::string>& texts = WindowStateTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (windowState == texts[i]) return kCommands[i];
  }
  return std::nullopt;
}

std::string ShownWindowState(const std::string& stored) {
  for (const std::string& text : WindowStateTexts()) {
    if (stored == text) return platform::text::Tr(platform::text::ToUtf8(text));
  }
  return stored;
}

std::string StoredWindowState(const std::string& shown) {
  for (const std::string& text : WindowStateTexts()) {
    if (shown == platform::text::Tr(platform::text::ToUtf8(text))) return text;
  }
  return shown;
}

}  // namespace schedule
