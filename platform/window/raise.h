// Bringing a window to the front and giving it the focus, as the window
// system allows.
#pragma once

class QWidget;

namespace platform {

// Raises widget's window and asks for the focus for it. A Wayland compositor
// takes an activation only for a surface that it shows, and Qt's Wayland
// plugin sends the request (with the pending activation token, which it then
// drops) at once: a window just shown asks once it has been drawn.
void RaiseAndActivate(QWidget* widget);

}  // namespace platform
