// Dialog templates as tables: the dialog's caption, font and size, and each
// control's id, kind, text, position and size in dialog units. Texts are UTF-8.
#pragma once

#include <vector>

namespace res {

enum class ControlKind {
  Label,          // static text
  Button,
  DefaultButton,
  CheckBox,
  Edit,           // single-line edit
  ListBox,
  DropDownList,   // combo box without edit field; h is the height of the open list
  ListView,       // list view in report mode
  GroupBox,
  Icon,           // static icon; text names the icon resource ("128")
  Timeline,       // a picture of bands and marks over time (platform/timeline.h)
};

// Control styles (combinable).
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kAlignCenter = 1u << 0,
  kAlignRight = 1u << 1,
  kPassword = 1u << 2,
  kMultiLine = 1u << 3,
  kReadOnly = 1u << 4,
  kVScroll = 1u << 5,
  kSunken = 1u << 6,
  kSorted = 1u << 7,
  kSingleSelection = 1u << 8,
};

inline constexpr int kNoId = -1;

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, w, h;
  unsigned style = kStyleNone;
};

// Window styles of a dialog (combinable).
enum DialogStyle : unsigned {
  kDialogStyleNone = 0,
  kAppWindow = 1u << 0,  // a top-level window of its own, with its own taskbar entry
  kFixedSize = 1u << 1,  // the user cannot resize or maximise it; the program sets its height
};

struct DialogTemplate {
  int id;
  const char* caption;
  int pointSize;
  const char* fontName;
  int w, h;
  std::vector<ControlTemplate> controls;
  unsigned style = kDialogStyleNone;
};

// The program's dialog templates: 100 version, 102 main window, 147 sound,
// 148 scheduled-program list, 150 scheduled-program entry, 151 advanced settings.
const DialogTemplate& DialogTemplateById(int id);

}  // namespace res
