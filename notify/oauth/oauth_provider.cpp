#include "notify/oauth/oauth_provider.h"

#include "settings/main_settings.h"

OAuthEndpoints ProviderEndpoints(int provider) {
  switch (provider) {
    case kProviderMicrosoft:
      // The identity platform's "common" tenant: personal and work accounts.
      return {"https://login.microsoftonline.com/common/oauth2/v2.0/authorize",
              "https://login.microsoftonline.com/common/oauth2/v2.0/token",
              "https://login.microsoftonline.com/common/oauth2/v2.0/devicecode",
              "https://outlook.office.com/SMTP.Send offline_access"};
    case kProviderGoogle:
      // Google's device flow does not grant the mail scope: the loopback
      // redirect serves the headless sign-in too.
      return {"https://accounts.google.com/o/oauth2/v2/auth", "https://oauth2.googleapis.com/token", "",
              "https://mail.google.com/"};
    default:
      return {};
  }
}

OAuthEndpoints EndpointsOf(const MainSettings& s) {
  if (s.m_nOAuthProvider == kProviderMicrosoft || s.m_nOAuthProvider == kProviderGoogle) {
    return ProviderEndpoints(s.m_nOAuthProvider);
  }
  return {s.m_strOAuthAuthorizeUrl, s.m_strOAuthTokenUrl, s.m_strOAuthDeviceUrl, s.m_strOAuthScope};
}
