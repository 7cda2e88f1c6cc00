#include "platform/window/resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the resource's initializer in the enclosing
// namespace, which has to be the global one.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace platform {

void InitResources() {
  static bool done = false;
  if (!done) {
    InitIconResources();
    done = true;
  }
}

}  // namespace platform
