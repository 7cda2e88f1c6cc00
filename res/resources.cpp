#include "res/resources.h"

namespace res {

const char* IconPath(int id) {
  switch (id) {
    case 128: return ":/tavek/icons/128.svg";
    case 143: return ":/tavek/icons/143.svg";
    case 146: return ":/tavek/icons/146.svg";
    default: return "";
  }
}

}  // namespace res
