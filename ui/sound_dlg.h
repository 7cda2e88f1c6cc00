// The sound dialog (template 147): the WAV files played when a transfer ends
// normally and abnormally, kept as "Trans Good" and "Trans Fail" in section
// "Sound Option" of the settings file. Its file dialogs move the current
// directory; OK and Cancel both put back the one found when the dialog was
// created, and OK writes the keys there.
#pragma once

#include <string>

#include "platform/dialog.h"

class CSoundDlg : public platform::Dialog {
 public:
  enum { IDD = 147 };
  CSoundDlg();

  std::string m_strFailSound;  // edit 1057, "Trans Fail"
  std::string m_strGoodSound;  // edit 1058, "Trans Good"
  std::string m_strSavedDir;   // the current directory at creation (native path)

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnBrowseGood();  // button 1059
  void OnBrowseFail();  // button 1060
  // Runs the file dialog on the member's value; a chosen file goes into the
  // member and its edit.
  void Browse(std::string& member, int editId);
};
