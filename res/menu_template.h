// Menu resources as tables: items with their command ids and texts (UTF-8),
// separators and submenus.
#pragma once

#include <vector>

// The popup menu's command ids.
constexpr unsigned ID_MENU_EXIT = 32773;
constexpr unsigned ID_MENU_COPY_IP = 32775;
constexpr unsigned ID_MENU_TRANSFER = 32776;
constexpr unsigned ID_MENU_DIAL = 32777;
constexpr unsigned ID_MENU_HANGUP = 32778;
constexpr unsigned ID_MENU_VERSION = 32779;
constexpr unsigned ID_MENU_CANCEL = 32780;
constexpr unsigned ID_MENU_HELP = 9;
// The log window (ﾛｸﾞ).
constexpr unsigned ID_MENU_LOG = 32790;

namespace res {

struct MenuItemTemplate {
  unsigned id;       // command id; 0 for a separator or a submenu
  const char* text;  // nullptr for a separator
  std::vector<MenuItemTemplate> submenu;
};

// Menu 136: the notification-area icon's popup menu (its first and only popup).
const std::vector<MenuItemTemplate>& PopupMenuById(int id);

}  // namespace res
