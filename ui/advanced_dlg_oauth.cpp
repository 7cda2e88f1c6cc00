// The advanced settings' group of the mail's OAuth 2.0 sign-in: the provider
// (its endpoints shown, editable only for その他), the client registered by the
// user, a token command that replaces the sign-in, and the サインイン button:
// the browser opens the provider's page (the address is shown too, to copy),
// and the redirect to the loopback listener ends the sign-in; the refresh token
// is stored at once, in the settings file and the main window's settings.
#include "notify/oauth/oauth_provider.h"
#include "notify/oauth/sign_in.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"
#include "ui/ddx_index.h"

using namespace platform;
using platform::text::Tr;

namespace {

// The items of list 1121, in the order of the "OAuth Provider" values.
constexpr const char* kProviderTexts[] = {"その他", "Microsoft (Outlook, Microsoft 365)", "Google (Gmail)"};

constexpr int kEndpointIds[] = {IDC_ADV_OAUTH_AUTHORIZE_URL, IDC_ADV_OAUTH_TOKEN_URL, IDC_ADV_OAUTH_DEVICE_URL,
                                IDC_ADV_OAUTH_SCOPE};

}  // namespace

CAdvancedDlg::~CAdvancedDlg() = default;

void CAdvancedDlg::InitOAuthGroup() {
  Control provider = GetDlgItem(IDC_ADV_OAUTH_PROVIDER);
  for (const char* text : kProviderTexts) provider.AddString(Tr(text));
}

void CAdvancedDlg::ExchangeOAuthGroup(DataExchange& dx) {
  DDX_Check(dx, IDC_ADV_OAUTH_CHECK, m_bOAuth);
  DDX_CBIndex(dx, IDC_ADV_OAUTH_PROVIDER, m_nOAuthProvider);
  DDX_Text(dx, IDC_ADV_OAUTH_CLIENT_ID, m_strOAuthClientId);
  DDX_Text(dx, IDC_ADV_OAUTH_CLIENT_SECRET, m_strOAuthClientSecret);
  DDX_Text(dx, IDC_ADV_OAUTH_TOKEN_COMMAND, m_strOAuthTokenCommand);
  // A known provider's endpoints are shown, not taken: its keys keep what the
  // user once entered for その他.
  if (GetDlgItem(IDC_ADV_OAUTH_PROVIDER).GetCurSel() <= kProviderOther) {
    DDX_Text(dx, IDC_ADV_OAUTH_AUTHORIZE_URL, m_strOAuthAuthorizeUrl);
    DDX_Text(dx, IDC_ADV_OAUTH_TOKEN_URL, m_strOAuthTokenUrl);
    DDX_Text(dx, IDC_ADV_OAUTH_DEVICE_URL, m_strOAuthDeviceUrl);
    DDX_Text(dx, IDC_ADV_OAUTH_SCOPE, m_strOAuthScope);
  }
}

void CAdvancedDlg::OnOAuthProviderChange() {
  const int provider = GetDlgItem(IDC_ADV_OAUTH_PROVIDER).GetCurSel();
  const bool other = provider <= kProviderOther;
  const OAuthEndpoints shown =
      other ? OAuthEndpoints{m_strOAuthAuthorizeUrl, m_strOAuthTokenUrl, m_strOAuthDeviceUrl, m_strOAuthScope}
            : ProviderEndpoints(provider);
  const std::string* texts[] = {&shown.authorizeUrl, &shown.tokenUrl, &shown.deviceUrl, &shown.scope};
  for (int i = 0; i < 4; ++i) {
    Control edit = GetDlgItem(kEndpointIds[i]);
    edit.SetText(*texts[i]);
    edit.Enable(other);
  }
}

void CAdvancedDlg::ShowSignInState() {
  const bool busy = m_signIn && m_signIn->Busy();
  GetDlgItem(IDC_ADV_OAUTH_SIGN_IN).SetText(Tr(busy ? "キャンセル" : "サインイン"));
  if (busy) return;
  GetDlgItem(IDC_ADV_OAUTH_STATE)
      .SetText(Tr(m_settings.m_strOAuthRefreshToken.empty() ? "サインインしていません" : "サインイン済み"));
}

void CAdvancedDlg::OnSignIn() {
  if (m_signIn && m_signIn->Busy()) {
    m_signIn->Cancel();
    GetDlgItem(IDC_ADV_OAUTH_URL).SetText("");
    ShowSignInState();
    return;
  }
  // The values as the dialog shows them now, saved or not.
  UpdateData(TRUE);
  const MainSettings wanted = TrialSettings();
  if (!m_signIn) m_signIn = std::make_unique<SignIn>();
  SignIn::Events events;
  events.showUrl = [this](const std::string& url) { GetDlgItem(IDC_ADV_OAUTH_URL).SetText(url); };
  events.done = [this](const SignIn::Result& result) {
    GetDlgItem(IDC_ADV_OAUTH_URL).SetText("");
    if (result.ok) {
      // Stored in the file already; the main window's save keeps it.
      m_settings.m_strOAuthRefreshToken = result.refreshToken;
      m_settings.m_strUnreadRefreshToken.clear();
      m_settings.m_strRefreshTokenProblem.clear();
    }
    ShowSignInState();
    GetDlgItem(IDC_ADV_OAUTH_STATE)
        .SetText(result.ok ? Tr("サインイン済み") +
                                 (result.account.empty() ? std::string() : ": " + text::FromUtf8(result.account))
                           : Tr("サインインできませんでした: ") + result.error);
  };
  std::string error;
  if (!m_signIn->StartBrowser(wanted, true, events, &error)) {
    Refuse(Tr("サインインを始められません: ") + error, IDC_ADV_OAUTH_CLIENT_ID);
    return;
  }
  GetDlgItem(IDC_ADV_OAUTH_STATE).SetText(Tr("ブラウザでサインインしてください…"));
  ShowSignInState();
}

void CAdvancedDlg::ApplyOAuthGroup(MainSettings& s) const {
  s.m_nOAuthProvider = m_nOAuthProvider;
  s.m_strOAuthClientId = m_strOAuthClientId;
  s.m_strOAuthClientSecret = m_strOAuthClientSecret;
  s.m_strOAuthAuthorizeUrl = m_strOAuthAuthorizeUrl;
  s.m_strOAuthTokenUrl = m_strOAuthTokenUrl;
  s.m_strOAuthDeviceUrl = m_strOAuthDeviceUrl;
  s.m_strOAuthScope = m_strOAuthScope;
  s.m_strOAuthTokenCommand = m_strOAuthTokenCommand;
}
