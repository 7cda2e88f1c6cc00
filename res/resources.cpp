#include "res/resources.h"

namespace res {

const char* IconPath(int id) {
  switch (id) {
    case 128: return ":/tavek/icons/128";
    case 143: return ":/tavek/icons/143";
    case 146: return ":/tavek/icons/146";
    default: return "";
  }
}

}  // namespace res
