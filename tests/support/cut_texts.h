// Texts that their control cuts: labels, buttons, check boxes, group titles and
// drop-down items of a window whose text is wider than the room the control
// gives it. A screenshot shows such a cut; this finds it without looking.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace tests {

// "text (needs N px, has M px)" for every cut text among window's children (UTF-8).
std::vector<std::string> CutTexts(const QWidget* window);

}  // namespace tests
