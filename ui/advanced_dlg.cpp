#include "ui/advanced_dlg.h"

#include "notify/oauth/sign_in.h"
#include "platform/autostart.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/tls.h"
#include "settings/update_holds.h"
#include "ui/control_ids.h"
#include "ui/ddx_index.h"

using namespace platform;
using platform::text::Tr;

namespace {

// The items of list 1070, in the order of the "Mail Security" values.
constexpr const char* kSecurityTexts[] = {"なし", "STARTTLS", "SSL/TLS"};

}  // namespace

CAdvancedDlg::CAdvancedDlg(MainSettings& settings)
    : Dialog(IDD),
      m_nMailSecurity(settings.m_nMailSecurity),
      m_bMailAuth(settings.m_bMailAuth != 0 ? 1 : 0),
      m_strMailAccount(settings.m_strMailAccount),
      m_strMailPassword(settings.m_strMailPassword),
      m_strMailFrom(settings.m_strMailFrom),
      m_strMailCertificate(settings.m_strMailCertificate),
      m_bLoginStart(autostart::IsEnabled() ? 1 : 0),
      m_bUrl(settings.m_bUrl),
      m_bChangeCheck(settings.m_bChangeCheck),
      m_strChangeInterval(std::to_string(settings.m_nChangeInterval)),
      m_nAddressSource(settings.m_nAddressSource),
      m_strPublicMethods(settings.m_strPublicMethods),
      m_strStunServer(settings.m_strStunServer),
      m_strEchoUrl(settings.m_strEchoUrl),
      m_bIpv6Temporary(settings.m_bIpv6Temporary),
      m_bOAuth(settings.m_bMailAuth == 2 ? 1 : 0),
      m_nOAuthProvider(settings.m_nOAuthProvider),
      m_strOAuthClientId(settings.m_strOAuthClientId),
      m_strOAuthClientSecret(settings.m_strOAuthClientSecret),
      m_strOAuthAuthorizeUrl(settings.m_strOAuthAuthorizeUrl),
      m_strOAuthTokenUrl(settings.m_strOAuthTokenUrl),
      m_strOAuthDeviceUrl(settings.m_strOAuthDeviceUrl),
      m_strOAuthScope(settings.m_strOAuthScope),
      m_strOAuthTokenCommand(settings.m_strOAuthTokenCommand),
      m_bFtpPassive(settings.m_bFtpPassive),
      m_nFtpSecurity(settings.m_nFtpSecurity),
      m_strFtpCertificate(settings.m_strFtpCertificate),
      m_strCaFile(settings.m_strCaFile),
      m_settings(settings) {
  SetMessageMap({
      OnCommand(IDC_ADV_MAIL_AUTH, [this] { OnAuthCheck(); }),
      OnCommand(IDC_ADV_URL_CHECK, [this] { OnUrlCheck(); }),
      OnCommand(IDC_ADV_URL_ADD, [this] { OnAddUpdateEntry(); }),
      OnCommand(IDC_ADV_URL_DELETE, [this] { OnDeleteUpdateEntry(); }),
      OnCommand(IDC_ADV_CHANGE_CHECK, [this] { OnChangeCheck(); }),
      OnCommandCode(IDC_ADV_ADDRESS_SOURCE, CBN_SELCHANGE, [this] { OnAddressSourceChange(); }),
      OnCommandCode(IDC_ADV_OAUTH_PROVIDER, CBN_SELCHANGE, [this] { OnOAuthProviderChange(); }),
      OnCommand(IDC_ADV_OAUTH_SIGN_IN, [this] { OnSignIn(); }),
      OnCommand(IDC_ADV_FTP_TEST, [this] { OnTest(IDC_ADV_FTP_TEST); }),
      OnCommand(IDC_ADV_MAIL_TEST, [this] { OnTest(IDC_ADV_MAIL_TEST); }),
      OnCommand(IDC_ADV_URL_TEST, [this] { OnTest(IDC_ADV_URL_TEST); }),
      OnCommand(IDC_ADV_CA_BROWSE, [this] { OnBrowseCaFile(); }),
  });
}

void CAdvancedDlg::DoDataExchange(DataExchange& dx) {
  DDX_CBIndex(dx, IDC_ADV_MAIL_SECURITY, m_nMailSecurity);
  DDX_Check(dx, IDC_ADV_MAIL_AUTH, m_bMailAuth);
  DDX_Text(dx, IDC_ADV_MAIL_ACCOUNT, m_strMailAccount);
  DDX_Text(dx, IDC_ADV_MAIL_PASSWORD, m_strMailPassword);
  DDX_Text(dx, IDC_ADV_MAIL_FROM, m_strMailFrom);
  DDX_Text(dx, IDC_ADV_MAIL_CERTIFICATE, m_strMailCertificate);
  DDX_Check(dx, IDC_ADV_LOGIN_START, m_bLoginStart);
  DDX_Check(dx, IDC_ADV_URL_CHECK, m_bUrl);
  DDX_Text(dx, IDC_ADV_URL_EDIT, m_strUpdateEntry);
  ExchangeChangeGroup(dx);
  DDX_CBIndex(dx, IDC_ADV_ADDRESS_SOURCE, m_nAddressSource);
  ExchangeAddressGroup(dx);
  ExchangeFtpGroup(dx);
  DDX_Text(dx, IDC_ADV_CA_FILE, m_strCaFile);
  ExchangeLanguageGroup(dx);
  ExchangeOAuthGroup(dx);
}

bool CAdvancedDlg::OnInitDialog() {
  Control security = GetDlgItem(IDC_ADV_MAIL_SECURITY);
  for (const char* text : kSecurityTexts) security.AddString(Tr(text));
  InitAddressGroup();
  InitFtpGroup();
  InitLanguageGroup();
  InitOAuthGroup();
  Dialog::OnInitDialog();
  FillUpdateList();
  OnAuthCheck();
  OnUrlCheck();
  OnChangeCheck();
  OnAddressSourceChange();
  OnOAuthProviderChange();
  ShowSignInState();
  return true;
}

void CAdvancedDlg::OnAuthCheck() {
  const bool auth = GetDlgItem(IDC_ADV_MAIL_AUTH).GetCheck() == 1;
  GetDlgItem(IDC_ADV_MAIL_ACCOUNT).Enable(auth);
  GetDlgItem(IDC_ADV_MAIL_PASSWORD).Enable(auth);
}

void CAdvancedDlg::OnOK() {
  UpdateData(TRUE);
  // The sender is CP932: a trail byte may be 0x40, so "@" is looked for in the
  // decoded text.
  if (!m_strMailFrom.empty() && text::ToUtf8(m_strMailFrom).find('@') == std::string::npos) {
    Refuse(Tr("送信者アドレスには「@」を含むメールアドレスを入力してください。"), IDC_ADV_MAIL_FROM);
    return;
  }
  if (!m_strMailCertificate.empty() && !platform::IsSha256Pin(m_strMailCertificate)) {
    Refuse(Tr("証明書のフィンガープリントは、SHA-256 の 16 進数 64 桁で入力してください"
              "（2 桁ごとのコロン区切りも使えます）。"),
           IDC_ADV_MAIL_CERTIFICATE);
    return;
  }
  if (!ChangeGroupValid()) return;
  if (!CheckAddressGroup()) return;
  if (!CheckFtpGroup()) return;
  if (!CheckTlsGroup()) return;
  if (!ApplyLoginStart()) return;
  // Turning the updates on or off starts their rate-limit holds afresh.
  if (m_settings.m_bUrl != m_bUrl) settings::ClearUpdateHolds();
  ApplyValues(m_settings);
  EndDialog(IDOK);
}

void CAdvancedDlg::ApplyValues(MainSettings& s) const {
  ApplyChangeGroup(s);
  ApplyMailGroup(s);
  s.m_bUrl = m_bUrl;
  ApplyAddressGroup(s);
  ApplyFtpGroup(s);
  ApplyTlsGroup(s);
  ApplyLanguageGroup(s);
}

void CAdvancedDlg::ApplyMailGroup(MainSettings& s) const {
  s.m_nMailSecurity = m_nMailSecurity;
  s.m_bMailAuth = m_bMailAuth != 0 ? (m_bOAuth != 0 ? 2 : 1) : 0;
  ApplyOAuthGroup(s);
  s.m_strMailAccount = m_strMailAccount;
  s.m_strMailPassword = m_strMailPassword;
  s.m_strMailFrom = m_strMailFrom;
  s.m_strMailCertificate = m_strMailCertificate;
}

bool CAdvancedDlg::ApplyLoginStart() {
  // An entry already there stays as it is, even one the user wrote otherwise.
  const bool present = autostart::IsEnabled();
  if ((m_bLoginStart != 0) == present) return true;
  std::string error;
  const bool done = m_bLoginStart != 0 ? autostart::Enable(&error) : autostart::Disable(&error);
  if (done) return true;
  return Refuse(Tr(m_bLoginStart != 0 ? "ログイン時に起動する設定を保存できませんでした。\n"
                                       : "ログイン時に起動する設定を解除できませんでした。\n") +
                    error,
                IDC_ADV_LOGIN_START);
}

bool CAdvancedDlg::Refuse(const std::string& message, int id) {
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  GetDlgItem(id).SetFocus();
  return false;
}
