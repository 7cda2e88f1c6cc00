// Windows of a fixed size (message boxes, the fixed-size dialogs) offer no
// maximise: their flags name no maximise button, and a maximise asked for all
// the same (Qt's own title bar under a Wayland compositor without server-side
// decorations draws the button for every window) is undone.
#pragma once

class QWidget;

namespace platform {

// The flags of a fixed-size dialog window: title, system menu and close box.
void SetFixedDialogFlags(QWidget* window);

// Undoes every maximise of window for as long as it lives.
void RefuseMaximise(QWidget* window);

}  // namespace platform
