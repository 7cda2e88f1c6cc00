#include "res/resources.h"

#include <QtCore/qglobal.h>
#include <QtCore/QDir>

static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace res {

void InitResources() {
  static bool done = false;
  if (!done) {
    InitIconResources();
    done = true;
  }
}

const char* IconPath(int id) {
  switch (id) {
    case 128: return ":/tavek/icons/128.svg";
    case 143: return ":/tavek/icons/143.svg";
    case 146: return ":/tavek/icons/146.svg";
    default: return "";
  }
}

}  // namespace res
