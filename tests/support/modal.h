// Driving modal windows from a test: the test arms an action, then starts the
// modal run (DoModal, a message box, a file dialog); the action runs inside that
// run's loop once a window of the wanted kind is the active modal one.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QFileDialog;

namespace platform {
class Dialog;
}

namespace tests {

// Runs dlg modally; body runs while it is open and must end it (a test failure,
// and Cancel, when the dialog is still open afterwards). Returns DoModal's result.
int RunModalDialog(platform::Dialog& dlg, std::function<void()> body);

// Runs action on the active modal widget as soon as one that is a T is open
// (polled every 10 ms, up to 10 s; a test failure when none opens).
void WhenModal(const char* className, std::function<void(QWidget*)> action);

template <typename T>
void WhenModal(std::function<void(T*)> action) {
  WhenModal(T::staticMetaObject.className(),
            [action = std::move(action)](QWidget* w) { action(qobject_cast<T*>(w)); });
}

// Arms the answer to the next message box: keeps its text (UTF-8) and presses
// its first button; count, when given, goes up by one when the box is answered.
void AnswerNextMessageBox(std::string& text, int* count = nullptr);

// Processes events until done() holds or timeoutMs pass; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// Presses the file dialog's accept button, as a user does: the dialog checks
// the typed name and closes only when it names an existing file.
void PressOpen(QFileDialog* dlg);

// The file dialog that opens next: choose the file (a native path, shown in
// the dialog's folder first) with its accept button, or cancel it.
void ChooseInNextFileDialog(const std::string& nativePath);
void CancelNextFileDialog();

}  // namespace tests
