// The client side of the two bearer-token login mechanisms of a mail server:
// OAUTHBEARER (RFC 7628) and XOAUTH2 (the form of the two large mail
// providers). Each sends the token in its initial response; a server that
// refuses it answers with a challenge holding a JSON error report, which the
// client acknowledges before the server's final refusal. These texts carry the
// token: they go to the server only, never to the log.
#pragma once

#include <string>
#include <string_view>

// The initial response (base64) of XOAUTH2.
std::string Xoauth2Response(std::string_view user, std::string_view token);
// The initial response (base64) of OAUTHBEARER, with the GS2 header naming the
// user and the server's host and port.
std::string OAuthBearerResponse(std::string_view user, std::string_view host, int port, std::string_view token);
// The answer to the error challenge: OAUTHBEARER's %x01 (base64 "AQ=="),
// XOAUTH2's empty response.
std::string ErrorChallengeAnswer(std::string_view mechanism);
// What a server's error challenge (base64 of its JSON report) says, for the
// log: "invalid_token (scope ...)", or the decoded text when it is no JSON
// object; the token is never part of it.
std::string ErrorChallengeReason(std::string_view challenge);
