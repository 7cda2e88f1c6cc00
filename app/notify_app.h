// The application object: runs the main window modally for the program's life.
#pragma once

class CNotifyApp {
 public:
  // Runs the program; always returns FALSE (there is no message loop of its own).
  int InitInstance();
};
