// The controls of a dialog window that a test reaches only as a Qt window (a
// dialog that the code under test creates and runs itself, such as a dialog
// opened from another one), found by their template id.
#pragma once

#include <QWidget>

namespace tests {

// The control with id of the window built from template templateId; nullptr
// (and a test failure) when the window's controls do not match the template.
QWidget* ControlById(QWidget* dialogWindow, int templateId, int id);

template <typename T>
T* ControlById(QWidget* dialogWindow, int templateId, int id) {
  return qobject_cast<T*>(ControlById(dialogWindow, templateId, id));
}

// Clicks the push button with id.
void ClickButton(QWidget* dialogWindow, int templateId, int id);

}  // namespace tests
