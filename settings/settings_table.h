// The keys of the main window's settings and where each one lives, in the order
// WriteSettings writes them (LoadSettings reads the same rows).
#pragma once

#include <iterator>
#include <string>
#include <type_traits>
#include <variant>

#include "settings/globals.h"
#include "settings/keys.h"
#include "settings/main_settings.h"

namespace settings {

enum class Kind {
  Int,       // a number, written as signed decimal text
  Text,      // read with kTextBuffer, written as it stands
  Password,  // read with kPasswordBuffer; the file holds its stored form
};

enum class Save { Yes, Never };

// A global of settings/globals.h, a member of MainSettings, or a side of its
// m_rcMain.
using Field = std::variant<int*, int MainSettings::*, std::string MainSettings::*, int RECT::*>;

struct SettingsRow {
  const char* section;
  const char* key;
  Kind kind;
  int defaultValue;  // for Int rows; texts default to ""
  Field field;
  Save save = Save::Yes;
  // Int rows that hold one of the choices 0 .. choices - 1: any other stored
  // number reads as 0. 0: any number is kept.
  int choices = 0;
  // For Text rows: the value when the file has none.
  const char* textDefault = "";
};

// A password whose stored value could not be turned back into the password:
// where the stored value is kept (written back unchanged while the password
// stays empty) and where the reason goes.
struct UnreadPassword {
  std::string MainSettings::* password;
  std::string MainSettings::* stored;
  std::string MainSettings::* problem;
};

inline constexpr UnreadPassword kUnreadPasswords[] = {
  {&MainSettings::m_strFtpPassword, &MainSettings::m_strUnreadPassword, &MainSettings::m_strPasswordProblem},
  {&MainSettings::m_strMailPassword, &MainSettings::m_strUnreadMailPassword, &MainSettings::m_strMailPasswordProblem},
  {&MainSettings::m_strOAuthClientSecret, &MainSettings::m_strUnreadClientSecret,
   &MainSettings::m_strClientSecretProblem},
  {&MainSettings::m_strOAuthRefreshToken, &MainSettings::m_strUnreadRefreshToken,
   &MainSettings::m_strRefreshTokenProblem},
};

static_assert(std::is_same_v<decltype(RECT::left), int>, "m_rcMain's fields are stored as int");

// clang-format off
inline constexpr SettingsRow kSettingsRows[] = {
  {kFtpOption,    "FTP Check",           Kind::Int,      0,  &MainSettings::m_bFtp},
  {kFtpOption,    "Server address",      Kind::Text,     0,  &MainSettings::m_strFtpServer},
  {kFtpOption,    "Account",             Kind::Text,     0,  &MainSettings::m_strFtpAccount},
  {kFtpOption,    "Password",            Kind::Password, 0,  &MainSettings::m_strFtpPassword},
  {kFtpOption,    "Trancefer directory", Kind::Text,     0,  &MainSettings::m_strFtpDir},
  {kFtpOption,    "HTML filename",       Kind::Text,     0,  &MainSettings::m_strStartHtml},
  {kFtpOption,    "HTML filename2",      Kind::Text,     0,  &MainSettings::m_strEndHtml},
  {kFtpOption,    "Passive",             Kind::Int,      0,  &MainSettings::m_bFtpPassive, Save::Yes, 2},
  {kFtpOption,    "FTP Security",        Kind::Int,      0,  &MainSettings::m_nFtpSecurity, Save::Yes, 3},
  {kFtpOption,    "FTP Certificate",     Kind::Text,     0,  &MainSettings::m_strFtpCertificate},

  {kMailOption,   "Mail server address", Kind::Text,     0,  &MainSettings::m_strSmtpServer},
  {kMailOption,   "Mail Check",          Kind::Int,      0,  &MainSettings::m_bMail},
  {kMailOption,   "Mail text filename",  Kind::Text,     0,  &MainSettings::m_strStartText},
  {kMailOption,   "Mail text filename2", Kind::Text,     0,  &MainSettings::m_strEndText},
  {kMailOption,   "Mail Security",       Kind::Int,      0,  &MainSettings::m_nMailSecurity, Save::Yes, 3},
  {kMailOption,   "Mail Auth",           Kind::Int,      0,  &MainSettings::m_bMailAuth, Save::Yes, 3},
  {kMailOption,   "Mail Account",        Kind::Text,     0,  &MainSettings::m_strMailAccount},
  {kMailOption,   "Mail Password",       Kind::Password, 0,  &MainSettings::m_strMailPassword},
  {kMailOption,   "Mail From",           Kind::Text,     0,  &MainSettings::m_strMailFrom},
  {kMailOption,   "Mail Certificate",    Kind::Text,     0,  &MainSettings::m_strMailCertificate},
  // The OAuth 2.0 sign-in ("Mail Auth" 2); empty in every older file.
  {kMailOption,   "OAuth Provider",      Kind::Int,      0,  &MainSettings::m_nOAuthProvider, Save::Yes, 3},
  {kMailOption,   "OAuth Authorize URL", Kind::Text,     0,  &MainSettings::m_strOAuthAuthorizeUrl},
  {kMailOption,   "OAuth Token URL",     Kind::Text,     0,  &MainSettings::m_strOAuthTokenUrl},
  {kMailOption,   "OAuth Device URL",    Kind::Text,     0,  &MainSettings::m_strOAuthDeviceUrl},
  {kMailOption,   "OAuth Scope",         Kind::Text,     0,  &MainSettings::m_strOAuthScope},
  {kMailOption,   "OAuth Client ID",     Kind::Text,     0,  &MainSettings::m_strOAuthClientId},
  {kMailOption,   "OAuth Client Secret", Kind::Password, 0,  &MainSettings::m_strOAuthClientSecret},
  {kMailOption,   "OAuth Token Command", Kind::Text,     0,  &MainSettings::m_strOAuthTokenCommand},
  {kMailOption,   kOAuthRefreshToken,    Kind::Password, 0,  &MainSettings::m_strOAuthRefreshToken},

  {kOthersOption, "Timer Check",         Kind::Int,      0,  &MainSettings::m_bTimer},
  {kOthersOption, "Tasktray Check",      Kind::Int,      0,  &MainSettings::m_bTasktray},
  {kOthersOption, "RAS Check",           Kind::Int,      0,  &MainSettings::m_bRasTimer},
  {kOthersOption, "Time hour",           Kind::Text,     0,  &MainSettings::m_strStartHour},
  {kOthersOption, "Time hour2",          Kind::Text,     0,  &MainSettings::m_strEndHour},
  {kOthersOption, "Time minute",         Kind::Text,     0,  &MainSettings::m_strStartMinute},
  {kOthersOption, "Time minute2",        Kind::Text,     0,  &MainSettings::m_strEndMinute},
  {kOthersOption, "Adapter NO",          Kind::Int,      0,  &MainSettings::m_nAdapterNo},
  {kOthersOption, "Dialup Adapter NO",   Kind::Int,      0,  &MainSettings::m_nDialupAdapterNo},
  {kOthersOption, "Max Adapter NO",      Kind::Int,      0,  &MainSettings::m_nMaxAdapterNo},
  {kOthersOption, "Timeout",             Kind::Int,      kDefaultTimeoutSec, &g_nTimeoutSec, Save::Never},
  {kOthersOption, "Address Source",      Kind::Int,      0,  &MainSettings::m_nAddressSource, Save::Yes, 2},
  {kOthersOption, "Public Address Methods", Kind::Text,  0,  &MainSettings::m_strPublicMethods, Save::Yes, 0,
   kDefaultPublicMethods},
  {kOthersOption, "STUN Server",         Kind::Text,     0,  &MainSettings::m_strStunServer},
  {kOthersOption, "Address Echo URL",    Kind::Text,     0,  &MainSettings::m_strEchoUrl},
  {kOthersOption, "CA File",             Kind::Text,     0,  &MainSettings::m_strCaFile},
  {kOthersOption, "IPv6 Temporary",      Kind::Int,      0,  &MainSettings::m_bIpv6Temporary, Save::Yes, 2},
  {kOthersOption, "Change Check",        Kind::Int,      0,  &MainSettings::m_bChangeCheck, Save::Yes, 2},
  {kOthersOption, "Change Interval",     Kind::Int,      kDefaultChangeIntervalMin, &MainSettings::m_nChangeInterval},
  // The language of the texts shown: Japanese in every older file.
  {kOthersOption, "Language",            Kind::Int,      1,  &MainSettings::m_nLanguage, Save::Yes, 3},

  // Updates by HTTP(S) after the FTP and mail sessions; 0, no updates, in every older file.
  {kUrlOption,    "URL Check",           Kind::Int,      0,  &MainSettings::m_bUrl, Save::Yes, 2},

  {kPositionEtc,  "Setting",             Kind::Int,      1,  &MainSettings::m_bSettingsShown},
  {kPositionEtc,  "X1",                  Kind::Int,      0,  &RECT::left},
  {kPositionEtc,  "X2",                  Kind::Int,      0,  &RECT::right},
  {kPositionEtc,  "Y1",                  Kind::Int,      0,  &RECT::top},
  {kPositionEtc,  "Y2",                  Kind::Int,      0,  &RECT::bottom},
};
// clang-format on

// The index in kUnreadPasswords of a password member; -1 for none.
constexpr int UnreadPasswordIndex(std::string MainSettings::* password) {
  for (int i = 0; i < static_cast<int>(std::size(kUnreadPasswords)); ++i) {
    if (kUnreadPasswords[i].password == password) return i;
  }
  return -1;
}

constexpr bool EveryPasswordRowHasItsUnreadPassword() {
  for (const SettingsRow& row : kSettingsRows) {
    if (row.kind != Kind::Password) continue;
    if (!std::holds_alternative<std::string MainSettings::*>(row.field)) return false;
    if (UnreadPasswordIndex(std::get<std::string MainSettings::*>(row.field)) < 0) return false;
  }
  return true;
}
static_assert(EveryPasswordRowHasItsUnreadPassword(), "a password row needs its entry in kUnreadPasswords");

// The entry of kUnreadPasswords for a password row's member.
inline const UnreadPassword& UnreadPasswordOf(std::string MainSettings::* password) {
  return kUnreadPasswords[UnreadPasswordIndex(password)];
}

}  // namespace settings
