// The endpoints and scope of an OAuth 2.0 sign-in: those of a known provider
// ("OAuth Provider" 1 Microsoft, 2 Google), else the settings' own.
#pragma once

#include <string>

struct MainSettings;

struct OAuthEndpoints {
  std::string authorizeUrl;
  std::string tokenUrl;
  std::string deviceUrl;  // empty: the provider has no device flow for this scope
  std::string scope;
};

inline constexpr int kProviderOther = 0;
inline constexpr int kProviderMicrosoft = 1;
inline constexpr int kProviderGoogle = 2;

// A provider's endpoints; for kProviderOther (or an unknown number) empty.
OAuthEndpoints ProviderEndpoints(int provider);
// What a sign-in and a mail use: the provider's, or for kProviderOther the
// four settings.
OAuthEndpoints EndpointsOf(const MainSettings& settings);
