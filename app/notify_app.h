// The application object: makes sure one instance runs, and runs the main window
// modally for the program's whole life.
#pragma once

class CMainDlg;

class CNotifyApp {
 public:
  // Runs the program; always returns FALSE (the program has no loop of its own:
  // its whole run is the main window's modal loop).
  int InitInstance();

  CMainDlg* m_pMainWnd = nullptr;
};
