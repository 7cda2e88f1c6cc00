#include "support/dialog_controls.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <vector>

#include "res/dialog_template.h"

namespace tests {

// The controls are the window's child widgets, created in template order;
// group boxes are moved behind the others, so they are left out on both sides.
QWidget* ControlById(QWidget* dialogWindow, int templateId, int id) {
  if (dialogWindow == nullptr) {
    ADD_FAILURE() << "no dialog window";
    return nullptr;
  }
  std::vector<QWidget*> widgets;
  for (QObject* child : dialogWindow->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w != nullptr && qobject_cast<QGroupBox*>(w) == nullptr && !w->isWindow()) widgets.push_back(w);
  }
  std::vector<const res::ControlTemplate*> controls;
  for (const res::ControlTemplate& c : res::DialogTemplateById(templateId).controls) {
    if (c.kind != res::ControlKind::GroupBox) controls.push_back(&c);
  }
  if (widgets.size() != controls.size()) {
    ADD_FAILURE() << "window has " << widgets.size() << " controls, template " << templateId << " has "
                  << controls.size();
    return nullptr;
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->id == id) return widgets[i];
  }
  ADD_FAILURE() << "template " << templateId << " has no control " << id;
  return nullptr;
}

void ClickButton(QWidget* dialogWindow, int templateId, int id) {
  auto* button = ControlById<QPushButton>(dialogWindow, templateId, id);
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

}  // namespace tests
