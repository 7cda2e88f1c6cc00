// The entry dialog of a registered program (template 150): its name, file,
// parameters, working directory, start time and window state. The caller fills
// the members to change an entry and reads them after IDOK. OK refuses empty
// fields (the parameters may be empty) and a time outside 0:00 to 23:59; the
// texts are kept as typed.
#pragma once

#include <string>

#include "platform/dialog.h"

class CAppEntryDlg : public platform::Dialog {
 public:
  enum { IDD = 150 };
  CAppEntryDlg();

  std::string m_strHour;     // edit 1062
  std::string m_strMinute;   // edit 1063
  std::string m_strFile;     // edit 1064
  std::string m_strParam;    // edit 1060
  std::string m_strWorkDir;  // edit 1061
  std::string m_strWindow;   // drop-down list 1036
  std::string m_strName;     // edit 1066

  // The browse filter: an entry for every file first (Linux programs have no
  // extension), then the program's own three.
  static const std::string& BrowseFilter();

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();  // button 1065
};
