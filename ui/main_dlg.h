// The main window (dialog template 102): every setting as a control bound to a
// member, the action buttons, the result line and the log.
#pragma once

#include "platform/dialog.h"
#include "settings/main_settings.h"

class CMainDlg : public platform::Dialog, public MainSettings {
 public:
  enum { IDD = 102 };
  CMainDlg();

  // Reads the controls, remembers the window's rectangle unless it is minimised,
  // and writes the main window's keys to the settings file.
  void SaveSettings();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(platform::DataExchange& dx) override;

  int m_hIcon = 128;  // the application icon resource
};
