// The advanced settings (詳細設定, template 151). Its mail group holds the
// security of the mail connection, the SMTP login, the sender address and a
// pinned certificate fingerprint. The dialog works on copies of the main
// window's members: OK checks the sender and the fingerprint, refusing them
// with a message and staying open, and otherwise puts the values back into the
// main window's members, which the window's save writes with its other
// settings. Its start group's check box shows whether the desktop's autostart
// entry exists; OK writes or removes the entry (the file is the setting, so
// nothing of it goes into the settings file), refusing to close when that
// fails. Its FTP group holds passive mode, the security of the FTP
// connections and their pinned certificate fingerprint (ui/advanced_dlg_ftp.cpp).
// Cancel changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "settings/main_settings.h"

class CAdvancedDlg : public platform::Dialog {
 public:
  enum { IDD = 151 };
  explicit CAdvancedDlg(MainSettings& settings);

  int m_nMailSecurity;               // drop-down list 1070 by its index: なし, STARTTLS, SSL/TLS
  int m_bMailAuth;                   // check box 1071
  std::string m_strMailAccount;      // edit 1072
  std::string m_strMailPassword;     // edit 1073, masked
  std::string m_strMailFrom;         // edit 1074
  std::string m_strMailCertificate;  // edit 1075
  int m_bLoginStart;                 // check box 1076: the autostart entry exists
  int m_bFtpPassive = 0;             // check box 1080
  int m_nFtpSecurity = 0;            // drop-down list 1081 by its index: なし, FTPS (AUTH TLS), FTPS (暗黙のTLS)
  std::string m_strFtpCertificate;   // edit 1082

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnAuthCheck();  // check box 1071: the account and password only count with it
  bool ApplyLoginStart();  // writes or removes the autostart entry; false after telling a failure
  // The FTP group: copies of the members, their items, their exchange, OK's
  // check (false after telling what is wrong) and the values put back.
  void LoadFtpGroup();
  void InitFtpGroup();
  void ExchangeFtpGroup(platform::DataExchange& dx);
  bool CheckFtpGroup();
  void ApplyFtpGroup();
  MainSettings& m_settings;
};
