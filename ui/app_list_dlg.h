// The list of registered programs (template 148): up to ten rows, one per
// program, loaded from sections Application1 upwards when the dialog opens and
// written back to all ten sections by OK, renumbered from 1 in row order.
// Until then the rows are the only copy of the list; Cancel keeps the file as
// it was. Double-clicking a row starts its program at once. The file dialog of
// the entry dialog moves the current directory; OK and Cancel put back the one
// found when the dialog was created.
#pragma once

#include <string>

#include "platform/control.h"
#include "platform/dialog.h"

class CAppListDlg : public platform::Dialog {
 public:
  enum { IDD = 148 };
  CAppListDlg();

  platform::Control m_list;   // list view 1061
  int m_nSel = -1;            // the row last found selected by a click; -1 before any
  std::string m_strSavedDir;  // the current directory at creation (native path)

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnAdd();     // button 3
  void OnChange();  // button 5
  void OnDelete();  // button 4
  LRESULT OnClickList();
  LRESULT OnDblClickList();
  // Whether m_nSel designates one of the rows.
  bool HasSelectedRow() const;
};
