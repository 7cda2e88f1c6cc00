// Bringing a window to the front and giving it the focus, as the window
// system allows.
#pragma once

class QWidget;

namespace platform {

// Raises widget's window and asks for the focus for it. Under Wayland an
// activation needs the pending activation token, which Qt's Wayland plugin
// sends at once and then drops, and the compositor takes it only for a surface
// that it shows: a window just shown asks once it has been drawn, and a window
// that a modal dialog blocks leaves the activation to the dialog.
void RaiseAndActivate(QWidget* widget);

}  // namespace platform
