// The texts of the OAuth login and sign-in, against the RFCs' own examples
// where they give one: the SASL initial responses, the error report's reason,
// PKCE's S256 challenge, the token endpoint's answers, form encoding and the
// base64 decoder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "notify/oauth/oauth_sasl.h"
#include "notify/oauth/sign_in.h"
#include "notify/oauth/token_endpoint.h"
#include "notify/text/base64.h"

namespace {

// A refused decode turns into the text "(invalid)", so a bad response shows up as a readable
// mismatch instead of a read from an empty optional.
std::string Decoded(const std::string& base64) { return Base64Decode(base64).value_or("(invalid)"); }

// Each response is compared in decoded form, so a failure shows the fields and their \x01
// separators rather than base64. The name "a,b=c" becomes "a=2Cb=3Dc"; the 15 characters checked
// there run up to and including the first \x01.
TEST(OAuthFormats, TheInitialResponsesHaveTheMechanismsForms) {
  // RFC 7628 section 4.1's example, with the token of its section.
  EXPECT_EQ(Decoded(OAuthBearerResponse("user@example.com", "server.example.com", 143, "vF9dft4qmTc2Nvb3RlckBhbHRhdmlzdGEuY29tCg==")),
            "n,a=user@example.com,\x01host=server.example.com\x01port=143\x01"
            "auth=Bearer vF9dft4qmTc2Nvb3RlckBhbHRhdmlzdGEuY29tCg==\x01\x01");
  // The GS2 header escapes "," and "=" of the name (RFC 5801).
  EXPECT_EQ(Decoded(OAuthBearerResponse("a,b=c", "h", 587, "t")).substr(0, 15), "n,a=a=2Cb=3Dc,\x01");
  // The literal is split after \x01 because a hex escape takes as many hex digits as follow it:
  // the "a" of "auth" would otherwise be read as part of the escape.
  EXPECT_EQ(Decoded(Xoauth2Response("someuser@example.com", "ya29.vF9dft4qmTc2Nvb3RlckBhdHRhdmlzdGEuY29tCg")),
            "user=someuser@example.com\x01" "auth=Bearer ya29.vF9dft4qmTc2Nvb3RlckBhdHRhdmlzdGEuY29tCg\x01\x01");
  // "AQ==" is base64 for the single byte 0x01, so the answer goes out already encoded.
  EXPECT_EQ(ErrorChallengeAnswer("OAUTHBEARER"), "AQ==");
  EXPECT_EQ(ErrorChallengeAnswer("XOAUTH2"), "");
}

TEST(OAuthFormats, TheErrorReportGivesItsStatusAndScope) {
  struct Case {
    std::string challenge;
    std::string reason;
  };
  // The cases step down from a full report to no report: status with scope, JSON without a status,
  // text that is not JSON, and text that is not base64. In the fourth, CR and LF each become a
  // space, hence the two spaces in "not json  at all", and the reason stays on one line.
  const Case cases[] = {
      // RFC 7628 section 4.3's report.
      {Base64(R"({"status":"invalid_token","scope":"example_scope","openid-configuration":"https://example.com/.well-known/openid-configuration"})"),
       "invalid_token (scope example_scope)"},
      // Gmail's form, with a numeric status.
      {Base64(R"({"status":"400","schemes":"Bearer","scope":"https://mail.google.com/"})"),
       "400 (scope https://mail.google.com/)"},
      {Base64(R"({"schemes":"bearer"})"), "no status"},
      {Base64("not json\r\nat all"), "not json  at all"},
      {"%%%", "an unreadable error report"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorChallengeReason(c.challenge), c.reason) << c.challenge;
}

TEST(OAuthFormats, PkceS256IsTheRfcsExample) {
  // RFC 7636 appendix B.
  EXPECT_EQ(CodeChallengeS256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  const std::string verifier = NewCodeVerifier();
  // 43 characters is the shortest verifier RFC 7636 allows, so a shorter one would break the
  // protocol.
  EXPECT_EQ(verifier.size(), 43u);
  // These are the base64url characters, which need no escaping in a URL or a form.
  EXPECT_EQ(verifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  // Two calls must differ; a constant verifier would pass the length and alphabet checks above.
  EXPECT_NE(NewCodeVerifier(), verifier);
}

TEST(OAuthFormats, TokenAnswersAreRead) {
  const TokenAnswer ok = ParseTokenAnswer(
      200, R"({"access_token":"A","token_type":"Bearer","expires_in":3599,"refresh_token":"R2","scope":"s"})");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.accessToken, "A");
  EXPECT_EQ(ok.expiresIn, 3599);
  EXPECT_EQ(ok.refreshToken, "R2");
  // An error answer keeps the code and its description in separate fields, so a caller can compare
  // the code exactly.
  const TokenAnswer revoked = ParseTokenAnswer(400, R"({"error":"invalid_grant","error_description":"expired"})");
  EXPECT_FALSE(revoked.ok);
  EXPECT_EQ(revoked.error, "invalid_grant");
  EXPECT_EQ(revoked.description, "expired");
  // Google's device answer names verification_url.
  const TokenAnswer device = ParseTokenAnswer(
      200, R"({"device_code":"D","user_code":"U","verification_url":"https://example.com/device","interval":5})");
  EXPECT_EQ(device.verificationUri, "https://example.com/device");
  EXPECT_EQ(device.interval, 5);
  // A gateway's HTML page is not JSON and must come back as a plain failure.
  EXPECT_FALSE(ParseTokenAnswer(502, "<html>Bad gateway</html>").ok);
  // The HTTP status alone does not decide: a 200 whose body has an error member is still not ok.
  EXPECT_FALSE(ParseTokenAnswer(200, R"({"error":"slow_down"})").ok);
}

// Encoding writes a space as %20 and leaves "~" alone, while decoding takes both %XX and "+", so
// "a%2Fb+c" reads as "a/b c".
TEST(OAuthFormats, FormsAndQueriesAreEncodedAndDecoded) {
  EXPECT_EQ(FormEncode({{"scope", "https://a.example/x offline_access"}, {"k", "a&b=c~"}}),
            "scope=https%3A%2F%2Fa.example%2Fx%20offline_access&k=a%26b%3Dc~");
  EXPECT_EQ(QueryParameter("code=a%2Fb+c&state=xyz", "code"), "a/b c");
  EXPECT_EQ(QueryParameter("code=1&state=xyz", "state"), "xyz");
  EXPECT_EQ(QueryParameter("code=1", "error"), "");
  // The account is the email member of the JSON in the second of the dot-separated parts.
  EXPECT_EQ(IdTokenAccount("eyJhbGciOiJub25lIn0." + Base64Url(R"({"email":"taro@example.jp"})") + "."),
            "taro@example.jp");
  EXPECT_EQ(IdTokenAccount("garbage"), "");
}

TEST(OAuthFormats, Base64DecodesBothAlphabetsAndRefusesOtherText) {
  EXPECT_EQ(Base64Decode("AQ=="), std::optional<std::string>("\x01"));
  // Padding may be left out: seven characters hold 42 bits, which give five bytes and two spare
  // bits.
  EXPECT_EQ(Base64Decode("aGVsbG8"), std::optional<std::string>("hello"));
  // In the URL alphabet "-", "_" and "8" stand for 62, 63 and 60; their 18 bits give 0xfb, 0xff
  // and two spare bits.
  EXPECT_EQ(Base64Decode("-_8"), std::optional<std::string>("\xfb\xff"));
  EXPECT_EQ(Base64Decode(""), std::optional<std::string>(""));
  EXPECT_FALSE(Base64Decode("a b").has_value());
  // Nothing may follow the padding, so two joined encodings are refused, not decoded in part.
  EXPECT_FALSE(Base64Decode("AQ==AQ").has_value());
  // One character carries six bits, too few for a byte.
  EXPECT_FALSE(Base64Decode("A").has_value());
}

}  // namespace
