// The notification-area service: one icon per (owner, id) with a tip, whose
// mouse events are posted to the owner as the callback message with the mouse
// message in lParam: WM_LBUTTONDBLCLK (515) for a double-click, WM_RBUTTONUP (517)
// for the context click, WM_LBUTTONUP (514) and WM_MBUTTONUP (520) for the other
// clicks. Where there is no notification area at all (the offscreen platform)
// the calls do nothing and report success, as if the icon were there.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

namespace platform {

class Window;

constexpr UINT WM_LBUTTONUP_MSG = 0x0202;
constexpr UINT WM_MBUTTONUP_MSG = 0x0208;

// Adds the icon (or replaces the picture of one already there).
bool TrayAddIcon(Window& owner, UINT id, UINT callbackMessage, int iconId, const std::string& tip);
// Changes the tip (CP932) of an icon already there; false when there is none.
bool TraySetTip(Window& owner, UINT id, const std::string& tip);
// Shows the desktop's notification (the icon's message) with a title and a
// text (CP932); false when there is no such icon.
bool TrayShowMessage(Window& owner, UINT id, const std::string& title, const std::string& text);
// Removes the icon; harmless when there is none.
bool TrayDeleteIcon(Window& owner, UINT id);
// Whether the icon is present (for tests), and the icon resource it shows (0: none).
bool TrayHasIcon(const Window& owner, UINT id);
// Whether the desktop shows notification-area icons now (true where the calls
// only pretend, as on the offscreen platform).
bool TrayAvailable();
// Replaces the answer of TrayAvailable() (tests play a desktop without a
// notification area); an empty function restores the desktop's own. Returns the
// source that was in place.
using TrayAvailabilitySource = std::function<bool()>;
TrayAvailabilitySource SetTrayAvailabilitySource(TrayAvailabilitySource source);
// Removes every icon of a window that goes away.
void TrayDeleteAllOf(const Window& owner);
int TrayIconResource(const Window& owner, UINT id);
// The icon's tip, and the title and text of its last message (tests); empty
// when there is no such icon or no message.
std::string TrayTip(const Window& owner, UINT id);
std::string TrayLastMessage(const Window& owner, UINT id);

}  // namespace platform
