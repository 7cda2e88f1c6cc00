// The SASL client against known encodings and against the library's own
// server side, which checks the SCRAM proofs.
#include "platform/sasl.h"

#include <gsasl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using platform::SaslClient;

TEST(SaslClient, PlainAndLoginSendTheCredentialsAsTheirMechanismsSay) {
  ASSERT_TRUE(SaslClient::Supports("PLAIN"));
  ASSERT_TRUE(SaslClient::Supports("LOGIN"));
  EXPECT_FALSE(SaslClient::Supports("NO-SUCH-MECHANISM"));

  SaslClient plain;
  ASSERT_TRUE(plain.Start("PLAIN", "taro", "s3cret", "smtp", "localhost"));
  std::string response;
  EXPECT_EQ(plain.Step("", response), SaslClient::Result::Done);
  EXPECT_EQ(response, "AHRhcm8AczNjcmV0");  // "\0taro\0s3cret"

  // LOGIN answers the server's two prompts with the name and the password.
  SaslClient login;
  ASSERT_TRUE(login.Start("LOGIN", "taro", "s3cret", "smtp", "localhost"));
  EXPECT_EQ(login.Step("VXNlcm5hbWU6", response), SaslClient::Result::More);  // "Username:"
  EXPECT_EQ(response, "dGFybw==");
  EXPECT_EQ(login.Step("UGFzc3dvcmQ6", response), SaslClient::Result::Done);  // "Password:"
  EXPECT_EQ(response, "czNjcmV0");
}

// The library's server side, with one account.
struct Server {
  static int Callback(Gsasl*, Gsasl_session* session, Gsasl_property property) {
    if (property == GSASL_PASSWORD) {
      const char* user = gsasl_property_fast(session, GSASL_AUTHID);
      if (user != nullptr && std::string(user) == "taro") return gsasl_property_set(session, GSASL_PASSWORD, "s3cret");
    }
    return GSASL_NO_CALLBACK;
  }
  Server() {
    gsasl_init(&context);
    gsasl_callback_set(context, &Callback);
  }
  ~Server() { gsasl_done(context); }
  Gsasl* context = nullptr;
};

// A whole SCRAM exchange: the server accepts the client's proof only with the
// right password, and the client accepts the server's signature.
TEST(SaslClient, ScramProvesThePasswordToTheServer) {
  for (const char* mechanism : {"SCRAM-SHA-256", "SCRAM-SHA-1"}) {
    for (const std::string& password : {std::string("s3cret"), std::string("wrong")}) {
      SCOPED_TRACE(std::string(mechanism) + " " + password);
      ASSERT_TRUE(SaslClient::Supports(mechanism));
      Server server;
      Gsasl_session* serverSession = nullptr;
      ASSERT_EQ(gsasl_server_start(server.context, mechanism, &serverSession), GSASL_OK);
      SaslClient client;
      ASSERT_TRUE(client.Start(mechanism, "taro", password, "smtp", "localhost"));
      std::string toServer, toClient;
      SaslClient::Result clientResult = client.Step("", toServer);
      int serverResult = GSASL_NEEDS_MORE;
      while (serverResult == GSASL_NEEDS_MORE && clientResult != SaslClient::Result::Failed) {
        char* out = nullptr;
        serverResult = gsasl_step64(serverSession, toServer.c_str(), &out);
        toClient = out != nullptr ? out : "";
        gsasl_free(out);
        if (serverResult != GSASL_NEEDS_MORE && serverResult != GSASL_OK) break;
        if (toClient.empty() && serverResult == GSASL_OK) break;
        clientResult = client.Step(toClient, toServer);
      }
      gsasl_finish(serverSession);
      if (password == "s3cret") {
        EXPECT_EQ(serverResult, GSASL_OK);
        EXPECT_EQ(clientResult, SaslClient::Result::Done) << client.Error();
      } else {
        EXPECT_NE(serverResult, GSASL_OK);
      }
    }
  }
}

}  // namespace
