// A control of a dialog, reached by its id: text, enabled and check state, the
// operations of list boxes, drop-down lists and list views. Texts are CP932.
// A Control for an id the dialog does not have does nothing and reads as empty.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

class QWidget;

namespace platform {

class Control {
 public:
  Control() = default;
  explicit Control(QWidget* widget) : widget_(widget) {}

  void SetText(std::string_view text);
  std::string GetText() const;
  void Enable(bool enable);
  bool IsEnabled() const;
  void SetCheck(int state);  // 0 unchecked, 1 checked
  int GetCheck() const;
  void SetFocus();
  // Scrolls a multi-line edit to its last line.
  // Appends to the text of a multi-line edit without setting the whole text
  // again (the log grows by a reply at a time).
  void AppendText(std::string_view text);
  void ScrollToEnd();

  // List box and drop-down list. Indexes from 0; CB_ERR (-1) for none or failure.
  void ResetContent();
  int AddString(std::string_view text);  // sorted list boxes insert in order
  int InsertString(int index, std::string_view text);  // -1: at the end
  int DeleteString(int index);  // the number of items left, or CB_ERR
  int SetCurSel(int index);     // -1 clears the selection; CB_ERR when out of range
  int GetCurSel() const;
  int GetCount() const;
  std::string GetItemText(int index) const;
  // Selects the first item (after the start) whose text begins with prefix,
  // ignoring case; CB_ERR (selection unchanged) when none does.
  int SelectString(std::string_view prefix);

  // List view in report mode.
  int InsertColumn(int column, std::string_view heading, int widthPixels);
  int InsertItem(int row, std::string_view text);
  bool SetItemText(int row, int column, std::string_view text);
  std::string GetItemText(int row, int column) const;
  bool DeleteItem(int row);
  int GetItemCount() const;
  bool IsItemSelected(int row) const;
  void SelectItem(int row);  // -1 clears the selection

  // Geometry in pixels relative to the dialog's client area.
  RECT GetRect() const;
  QWidget* widget() const { return widget_; }

 private:
  QWidget* widget_ = nullptr;
};

}  // namespace platform
