// The settings that the main window shows (exchanged with its controls) and the
// settings file stores: a value, which a run copies at its start.
#pragma once

#include <string>

#include "platform/types.h"
#include "settings/keys.h"

struct MainSettings {
  int m_bFtp = 0;
  int m_bMail = 0;
  std::string m_strFtpServer;
  std::string m_strFtpAccount;
  std::string m_strFtpPassword;  // the plain password (the file holds its protected form)
  std::string m_strFtpDir;
  std::string m_strStartHtml;
  std::string m_strEndHtml;
  // The FTP data connection and security; the defaults speak the old dialogue.
  int m_bFtpPassive = 0;            // "Passive": 0 active ("port"), 1 passive (EPSV, else PASV)
  int m_nFtpSecurity = 0;           // "FTP Security": 0 none, 1 explicit FTPS (AUTH TLS), 2 implicit FTPS
  std::string m_strFtpCertificate;  // "FTP Certificate": a pinned SHA-256 fingerprint, or empty
  std::string m_strSmtpServer;
  std::string m_strStartText;
  std::string m_strEndText;
  // Mail security and login, and the sender; the defaults speak the old dialogue.
  int m_nMailSecurity = 0;           // "Mail Security": 0 none, 1 STARTTLS, 2 implicit TLS
  int m_bMailAuth = 0;               // "Mail Auth": 1 logs in with the password, 2 with OAuth 2.0
  std::string m_strMailAccount;      // "Mail Account"
  std::string m_strMailPassword;     // "Mail Password": the plain password (the file holds its protected form)
  std::string m_strMailFrom;         // "Mail From": the sender address; empty: the FTP account
  std::string m_strMailCertificate;  // "Mail Certificate": a pinned SHA-256 fingerprint, or empty
  // The OAuth 2.0 sign-in of the mail login ("Mail Auth" 2).
  int m_nOAuthProvider = 0;            // "OAuth Provider": 1 Microsoft, 2 Google, 0 the endpoints below
  std::string m_strOAuthAuthorizeUrl;  // "OAuth Authorize URL"
  std::string m_strOAuthTokenUrl;      // "OAuth Token URL"
  std::string m_strOAuthDeviceUrl;     // "OAuth Device URL": empty when the provider has no device flow
  std::string m_strOAuthScope;         // "OAuth Scope"
  std::string m_strOAuthClientId;      // "OAuth Client ID"
  std::string m_strOAuthClientSecret;  // "OAuth Client Secret": empty for a public client (file: protected form)
  std::string m_strOAuthTokenCommand;  // "OAuth Token Command": prints an access token; replaces the sign-in
  std::string m_strOAuthRefreshToken;  // "OAuth Refresh Token": written after a sign-in (file: protected form)
  // Updates by HTTP(S): dynamic DNS and web hooks, the entries of UPDATE.LST
  // sent after the FTP and mail sessions. The default sends none.
  int m_bUrl = 0;  // "URL Check" of "URL Option": 1 sends the update list
  // The address published and how the public one is found; the defaults
  // publish the adapter address as before.
  int m_nAddressSource = 0;                          // "Address Source": 0 the adapter address, 1 the public address
  std::string m_strPublicMethods = settings::kDefaultPublicMethods;  // "Public Address Methods": upnp, natpmp, stun, http, ";"-separated
  std::string m_strStunServer;                       // "STUN Server": host:port
  std::string m_strEchoUrl;                          // "Address Echo URL": answers with the address as text
  std::string m_strCaFile;                           // "CA File": a PEM file of CAs every TLS connection trusts too
  int m_bIpv6Temporary = 0;                          // "IPv6 Temporary": 1 allows a temporary address for %IPV6ADDRESS%
  int m_bTimer = 0;
  std::string m_strStartHour;
  std::string m_strStartMinute;
  std::string m_strEndHour;
  std::string m_strEndMinute;
  int m_bTasktray = 0;
  int m_bRasTimer = 0;
  // Publishing when the address changes; the defaults keep to the times alone.
  int m_bChangeCheck = 0;     // "Change Check": 1 runs a start notification when the address changes
  // "Change Interval": minutes between two checks of an address whose changes
  // nothing announces (the public address)
  int m_nChangeInterval = settings::kDefaultChangeIntervalMin;
  // "Language": the language of the texts shown, from the next start: 0 the
  // locale's, 1 Japanese (a file without the key), 2 English.
  int m_nLanguage = 1;
  // The window's own state that the file keeps.
  int m_nAdapterNo = 0;        // "Adapter NO" (g_nAdapterNo): position of the chosen address
  int m_nDialupAdapterNo = 0;  // "Dialup Adapter NO" (g_nDialupAdapterNo): position of the chosen phonebook entry
  int m_nMaxAdapterNo = 0;     // "Max Adapter NO" (g_nMaxAdapterNo): highest address position seen
  int m_bSettingsShown = 1;    // "Setting" (g_bSettingsShown): 1 expanded layout, 0 compact
  RECT m_rcMain{};             // "X1", "Y1", "X2", "Y2" (g_rcMain): remembered outer rectangle
  std::string m_strAddress;
  std::string m_strRasEntry;
  std::string m_strRecipient;
  std::string m_strRecipientSel;
  std::string m_strLog;

  // When the stored "Password" could not be turned back into the password (the
  // key file is missing or unusable, or the file comes from another account):
  // the stored value, written back unchanged while m_strFtpPassword stays empty,
  // so the password is not lost; and why it could not be read (CP932).
  std::string m_strUnreadPassword;
  std::string m_strPasswordProblem;
  // The same for "Mail Password" and m_strMailPassword.
  std::string m_strUnreadMailPassword;
  std::string m_strMailPasswordProblem;
  // The same for "OAuth Client Secret" and "OAuth Refresh Token".
  std::string m_strUnreadClientSecret;
  std::string m_strClientSecretProblem;
  std::string m_strUnreadRefreshToken;
  std::string m_strRefreshTokenProblem;
};

// Whether anything is set up to send: FTP, mail or the URL updates.
inline bool SetUpToSend(const MainSettings& settings) {
  return settings.m_bFtp != 0 || settings.m_bMail != 0 || settings.m_bUrl != 0;
}
