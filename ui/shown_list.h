// A list box that shows a list file (the recipients, the update entries) as
// its readers see it.
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace ui {

// Makes list show entries: the items from the first one that differs are
// replaced. After a deletion from a file longer than the readers' limit, what
// the deletion brought into view (the cut last line read further, lines after
// it) joins the list, which then stays as the file reads.
inline void ShowEntries(platform::Control list, const std::vector<std::string>& entries) {
  int same = 0;
  const int count = list.GetCount();
  while (same < count && static_cast<std::size_t>(same) < entries.size() &&
         list.GetItemText(same) == entries[static_cast<std::size_t>(same)]) {
    ++same;
  }
  for (int i = count - 1; i >= same; --i) list.DeleteString(i);
  for (std::size_t i = static_cast<std::size_t>(same); i < entries.size(); ++i) list.InsertString(-1, entries[i]);
}

}  // namespace ui
