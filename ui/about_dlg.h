// The version dialog (template 100): the program's version line and the
// description of the sockets implementation in use. OK, Esc and the close box
// close it; it has no handlers of its own.
#pragma once

#include <string>

#include "platform/dialog.h"

class CAboutDlg : public platform::Dialog {
 public:
  enum { IDD = 100 };
  CAboutDlg();

  std::string m_strLibVersion;  // edit 1035: g_WsaData's description
  std::string m_strVersion;     // static 1041: the version line

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
};
