// Creates a template's controls on a dialog window and wires their notifications.
#pragma once

#include <map>

class QWidget;

namespace res {
struct DialogTemplate;
}

namespace platform {

class Dialog;

// Creates every control of tpl on parent at its converted position, in template
// order (which is also the tab order), and records those with an id.
void BuildControls(Dialog& dialog, const res::DialogTemplate& tpl, QWidget* parent,
                   std::map<int, QWidget*>& controls);

// The timeline control (timeline_widget.cpp).
QWidget* CreateTimelineWidget(QWidget* parent);

// Puts the focus on the first control that is a tab stop.
void FocusFirstTabStop(const res::DialogTemplate& tpl, const std::map<int, QWidget*>& controls);

}  // namespace platform
