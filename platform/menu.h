// A popup menu loaded from a menu resource: items can be removed by command id,
// and the menu is shown at a point in a nested loop of its own; the chosen item
// is posted to the owner window as WM_COMMAND once the menu has closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class Window;

class PopupMenu {
 public:
  explicit PopupMenu(int menuId);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  // Removes the item with this command id (at any depth); false when there is none.
  bool RemoveMenu(UINT commandId);
  // The texts (CP932) of the items from top to bottom, a separator as "-" and a
  // submenu as its text followed by its items in brackets (tests and checks).
  std::vector<std::string> ItemTexts() const;

  // Shows the menu with its top left at the point (screen coordinates) and returns
  // when it closes; a chosen command is then posted to owner.
  void TrackPopupMenu(POINT at, Window& owner);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The mouse cursor's position on the screen.
POINT GetCursorPos();

}  // namespace platform
