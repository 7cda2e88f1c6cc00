// The application object: makes sure one instance runs, and runs the main window
// modally for the program's whole life.
#pragma once

#include <string>

class CMainDlg;

class CNotifyApp {
 public:
  // Runs the program; always returns FALSE (the program has no loop of its own:
  // its whole run is the main window's modal loop).
  int InitInstance();

  CMainDlg* m_pMainWnd = nullptr;
  // The settings directory (absolute) that the single instance is keyed on;
  // empty for the current directory.
  std::string m_strSettingsDirectory;
};

// What the first instance does when a second start asks it to come to the front:
// dlg, if it carries the instance mark name, comes forward (restored when
// minimised), and then whatever dialog it has open.
void ActivateFromSecondStart(CMainDlg& dlg, const std::string& name);
