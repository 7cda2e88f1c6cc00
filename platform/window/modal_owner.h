// Modal windows belong to the innermost dialog whose modal loop runs: they block
// it and the dialogs below it, as the original platform's owned modal windows do,
// but not the rest of the application (the notification-area icon and its menu
// keep working while a dialog or message box is open).
#pragma once

class QWidget;

namespace platform {

// The innermost dialog window in a modal loop, or nullptr.
QWidget* ModalOwner();
// Makes w a modal window of ModalOwner(); with no owner, modal to the application.
void MakeModalToOwner(QWidget* w);

// Kept by Dialog::DoModal around its loop.
void PushModalOwner(QWidget* w);
void PopModalOwner(QWidget* w);

}  // namespace platform
