// Menu resources as tables: items with their command ids and texts (UTF-8),
// separators and submenus.
#pragma once

#include <vector>

namespace res {

struct MenuItemTemplate {
  unsigned id;       // command id; 0 for a separator or a submenu
  const char* text;  // nullptr for a separator
  std::vector<MenuItemTemplate> submenu;
};

// Menu 136: the notification-area icon's popup menu (its first and only popup).
const std::vector<MenuItemTemplate>& PopupMenuById(int id);

}  // namespace res
