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
// Its URL update group holds the option "URL更新" and the editor of the
// update list. Its published-address group chooses the adapter or the public
// address, the methods that find the public one and their servers, and
// whether a temporary IPv6 address may be published; OK refuses unknown
// methods and a method without its server. Its OAuth 2.0 group
// (ui/advanced_dlg_oauth.cpp) chooses the login by token, the provider and the
// client, and signs in in the browser. Cancel changes nothing but the update
// list, which its editor writes at once, and a sign-in, which stores its
// refresh token at once.
#pragma once

#include <memory>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "settings/main_settings.h"

class SignIn;

class CAdvancedDlg : public platform::Dialog {
 public:
  enum { IDD = 151 };
  explicit CAdvancedDlg(MainSettings& settings);
  ~CAdvancedDlg() override;

  int m_nMailSecurity;               // drop-down list 1070 by its index: なし, STARTTLS, SSL/TLS
  int m_bMailAuth;                   // check box 1071
  std::string m_strMailAccount;      // edit 1072
  std::string m_strMailPassword;     // edit 1073, masked
  std::string m_strMailFrom;         // edit 1074
  std::string m_strMailCertificate;  // edit 1075
  int m_bLoginStart;                 // check box 1076: the autostart entry exists
  // The URL update group: the option and the editor of UPDATE.LST, which
  // writes the file at once, as the main window's recipient list does.
  int m_bUrl;                        // check box 1110
  std::string m_strUpdateEntry;      // edit 1112

  // The address-change group (ui/advanced_dlg_change.cpp).
  int m_bChangeCheck;                // check box 1100: アドレス変更時に通知
  std::string m_strChangeInterval;   // edit 1101: minutes between checks of the public address
  // The published-address group (ui/advanced_dlg_address.cpp).
  int m_nAddressSource;              // drop-down list 1090 by its index
  std::string m_strPublicMethods;    // edit 1091
  std::string m_strStunServer;       // edit 1092
  std::string m_strEchoUrl;          // edit 1093
  int m_bIpv6Temporary;              // check box 1094
  // The mail's OAuth 2.0 sign-in group (ui/advanced_dlg_oauth.cpp).
  int m_bOAuth;                      // check box 1120: with 1071, "Mail Auth" 2
  int m_nOAuthProvider;              // drop-down list 1121 by its index: その他, Microsoft, Google
  std::string m_strOAuthClientId;    // edit 1122
  std::string m_strOAuthClientSecret;  // edit 1123, masked
  std::string m_strOAuthAuthorizeUrl;  // edit 1124
  std::string m_strOAuthTokenUrl;      // edit 1125
  std::string m_strOAuthDeviceUrl;    // edit 1126
  std::string m_strOAuthScope;        // edit 1127
  std::string m_strOAuthTokenCommand; // edit 1128
  int m_bFtpPassive;                 // check box 1080
  int m_nFtpSecurity;                // drop-down list 1081 by its index: なし, FTPS (AUTH TLS), FTPS (暗黙のTLS)
  std::string m_strFtpCertificate;   // edit 1082
  std::string m_strCaFile;           // edit 1160 (ui/advanced_dlg_tls.cpp)
  // The language group (ui/advanced_dlg_language.cpp).
  int m_nLanguage = 0;               // drop-down list 1190 by its index: the "Language" value
  // Whether a run holds the server connection now: the テスト buttons
  // (ui/advanced_dlg_try.cpp) then refuse. None: no run.
  std::function<bool()> m_runBusy;
  // The main window's settings with the dialog's values put over them, as
  // OK would put them (nothing saved): what a test and the sign-in go with.
  MainSettings TrialSettings() const;

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnAuthCheck();  // check box 1071: the account and password only count with it
  // Shows the message (CP932), puts the focus on control id and returns false:
  // how a check refuses what was entered.
  bool Refuse(const std::string& message, int id);
  bool ApplyLoginStart();  // writes or removes the autostart entry; false after telling a failure
  void FillUpdateList();
  void OnUrlCheck();        // check box 1110: the editor counts only with it
  void OnAddUpdateEntry();
  void OnDeleteUpdateEntry();
  // Every value of the dialog put over s, as OK puts them once its checks
  // have passed (each group's Apply puts its own).
  void ApplyValues(MainSettings& s) const;
  void ApplyMailGroup(MainSettings& s) const;
  // The address-change group: its exchange, its check box's effect, the check
  // of the interval (false after telling what is wrong) and the values put back.
  void ExchangeChangeGroup(platform::DataExchange& dx);
  void OnChangeCheck();
  bool ChangeGroupValid();
  void ApplyChangeGroup(MainSettings& s) const;
  // The published-address group: its list and state, its exchange, its check
  // on OK (false after telling what is wrong) and its values into the settings.
  void InitAddressGroup();
  void OnAddressSourceChange();
  void ExchangeAddressGroup(platform::DataExchange& dx);
  bool CheckAddressGroup();
  void ApplyAddressGroup(MainSettings& s) const;
  // The FTP group: its items, their exchange, OK's check (false after telling
  // what is wrong) and the values put back.
  void InitFtpGroup();
  void ExchangeFtpGroup(platform::DataExchange& dx);
  bool CheckFtpGroup();
  void ApplyFtpGroup(MainSettings& s) const;
  // The TLS group: the CA file, its picker, OK's check (the file must be
  // readable; false after telling what is wrong) and the value put back.
  void OnBrowseCaFile();
  bool CheckTlsGroup();
  void ApplyTlsGroup(MainSettings& s) const;
  // The language group: its items, their exchange and the value put back.
  void InitLanguageGroup();
  void ExchangeLanguageGroup(platform::DataExchange& dx);
  void ApplyLanguageGroup(MainSettings& s) const;
  // The OAuth group: its items, exchange, the provider's endpoints shown, the
  // sign-in (button 1129, which cancels while the browser is awaited), and
  // its values put back.
  void InitOAuthGroup();
  void ExchangeOAuthGroup(platform::DataExchange& dx);
  void OnOAuthProviderChange();
  void OnSignIn();
  void ShowSignInState();
  void ApplyOAuthGroup(MainSettings& s) const;
  void OnTest(int button);  // buttons 1150, 1151, 1152
  MainSettings& m_settings;
  std::unique_ptr<SignIn> m_signIn;
};
