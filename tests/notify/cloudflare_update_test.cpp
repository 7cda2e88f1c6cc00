// cloudflare:// entries against a server of the tests' own that answers as
// Cloudflare's API v4 does (tests/support/cloudflare_api.py, over HTTPS with
// the test CA): the zone and the record looked up by name, a PATCH of the
// content alone, a POST for a missing record, nothing sent for a current one,
// the Bearer token checked, success:false reported with its code, and a 429
// with Retry-After held until then.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "platform/ipv6_addresses.h"
#include "support/fake_ipv6.h"
#include "support/fake_clock.h"
#include "support/server_process.h"
#include "support/session_rig.h"
#include "support/test_ca.h"

namespace {

using tests::FakeIpv6;

using tests::SessionRig;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The test and the server process share one directory. The test reads records.json and
// requests.jsonl from it and writes the file "next" into it, so checking the records adds no
// request to those being counted.
class CloudflareApi : public tests::ServerProcess {
 public:
  // The base class starts from Args before dir_ is set, so Args is static and gets the parameter,
  // not the member.
  CloudflareApi(const tests::TempDir& dir, const std::vector<std::string>& records)
      : ServerProcess("cloudflare_api.py", Args(dir, records)), dir_(dir) {}

  std::string api() const { return "https://127.0.0.1:" + std::to_string(port()) + "/client/v4"; }
  // The records as the server keeps them: "TYPE NAME CONTENT proxied|-" a line, in order.
  std::string Records() const {
    std::string out;
    for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray::fromStdString(tests::ReadFile(dir_.file("records.json")))).array()) {
      const QJsonObject r = v.toObject();
      out += r["type"].toString().toStdString() + " " + r["name"].toString().toStdString() + " " +
             r["content"].toString().toStdString() + (r["proxied"].toBool() ? " proxied" : " -") + "\n";
    }
    return out;
  }
  // "METHOD PATH BODY" of each request so far.
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    std::istringstream in(tests::ReadFile(dir_.file("requests.jsonl")));
    for (std::string line; std::getline(in, line);) {
      const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      // The blank before the body is added only when there is one, so a GET ends with its path.
      out.push_back(o["method"].toString().toStdString() + " " + o["path"].toString().toStdString() +
                    (o["body"].toString().isEmpty() ? "" : " " + o["body"].toString().toStdString()));
      // Filled as a side effect, hence mutable: the list is empty until Requests() is called, and
      // each call appends the headers of all requests so far once more.
      authorizations.push_back(o["authorization"].toString().toStdString());
    }
    return out;
  }
  // Sets the answer to a coming request and has to be written before the run it is meant for:
  // "fail 400 1004 text" gives a status, a code and a message, "429 600" a 429 with its
  // Retry-After in seconds, "429" one without. A later run succeeds without another call.
  void ForceNext(const std::string& lines) const { tests::WriteFile(dir_.file("next"), lines); }

  mutable std::vector<std::string> authorizations;

 private:
  // After the certificate, key, directory, accepted token and zone, the records follow flat in
  // groups of four: type, name, content and "1" or "0" for proxied.
  static std::vector<std::string> Args(const tests::TempDir& dir, const std::vector<std::string>& records) {
    const tests::TestCa::Certificate& cert = tests::TestCa::Shared().localhost();
    std::vector<std::string> args{cert.cert, cert.key, dir.path(), "tok-3n7Q", "example.com"};
    args.insert(args.end(), records.begin(), records.end());
    return args;
  }
  // Not owned: the directory has to outlive the server object.
  const tests::TempDir& dir_;
};

class CloudflareTest : public ::testing::Test {
 protected:
  CloudflareTest() { rig.settings.m_bUrl = 1; }

  // The zone stands in the host's place and the record in the path. The api= field after the blank
  // sends the requests to the local server instead of Cloudflare.
  std::string Entry(const std::string& target, const std::string& token = "tok-3n7Q") const {
    return "cloudflare://" + token + "@example.com/" + target + " api=" + api.api();
  }
  std::string Run(const std::string& list) { return rig.RunWithUpdateList(list); }

  tests::TrustedCa trust;
  // Declared before api, which is built from it. Members are destroyed in reverse order, so the
  // directory outlasts the server that uses it.
  tests::TempDir dir;
  CloudflareApi api{dir, {"A", "home.example.com", "192.0.2.1", "1", "A", "same.example.com", "192.0.2.7", "0"}};
  SessionRig rig;
};

TEST_F(CloudflareTest, AChangedRecordIsPatchedAMissingOneCreatedACurrentOneLeftAlone) {
  EXPECT_EQ(Run(Entry("home") + "\r\n" + Entry("new.example.com?ttl=120") + "\r\n" + Entry("same")), "転送成功")
      << rig.host.log;
  EXPECT_EQ(api.Records(),
            "A home.example.com 192.0.2.7 proxied\nA same.example.com 192.0.2.7 -\nA new.example.com 192.0.2.7 -\n")
      << "the PATCH keeps proxied as it was";
  const std::vector<std::string> requests = api.Requests();
  // Each entry looks its zone up again. The changed and the missing record take three requests
  // each and the current one two, eight in all. The ttl goes only into the POST, as the entry for
  // "new" is the one that gives it.
  const std::vector<std::string> expected = {
      "GET /client/v4/zones?name=example.com",
      "GET /client/v4/zones/023e105f4ecef8ad9ca31a8372d0c353/dns_records?type=A&name=home.example.com",
      "PATCH /client/v4/zones/023e105f4ecef8ad9ca31a8372d0c353/dns_records/r1 {\"content\":\"192.0.2.7\"}",
      "GET /client/v4/zones?name=example.com",
      "GET /client/v4/zones/023e105f4ecef8ad9ca31a8372d0c353/dns_records?type=A&name=new.example.com",
      "POST /client/v4/zones/023e105f4ecef8ad9ca31a8372d0c353/dns_records "
      "{\"type\":\"A\",\"name\":\"new.example.com\",\"content\":\"192.0.2.7\",\"ttl\":120}",
      "GET /client/v4/zones?name=example.com",
      "GET /client/v4/zones/023e105f4ecef8ad9ca31a8372d0c353/dns_records?type=A&name=same.example.com",
  };
  EXPECT_EQ(requests, expected);
  // Requests() above has filled this list; before that call the loop would check nothing.
  for (const std::string& a : api.authorizations) EXPECT_EQ(a, "Bearer tok-3n7Q");
  EXPECT_TRUE(Contains(rig.host.log, "home.example.com A changed from 192.0.2.1 to 192.0.2.7")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "same.example.com A already holds 192.0.2.7: unchanged")) << rig.host.log;
  EXPECT_FALSE(Contains(rig.host.log, "tok-3n7Q"));
  EXPECT_FALSE(Contains(tests::ReadFile(rig.cwd.file("UPDATE.STA")), "tok-3n7Q"));
}

// A test of an entry that only looks: the zone and the record are read, no
// change is sent, and the log says what the change would be.
TEST_F(CloudflareTest, ATestThatOnlyLooksReadsTheRecordAndSendsNoChange) {
  tests::WriteFile(rig.cwd.file("UPDATE.LST"), Entry("home") + "\r\n" + Entry("same") + "\r\n");
  // Entries count from 0 here, while the log's "URL entry 1" counts from 1.
  for (int entry : {0, 1}) {
    SCOPED_TRACE(entry);
    // Without this the second pass could find its text in the first one's log.
    rig.host.log.clear();
    rig.Url().SetTestEntry(entry, true);
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
    EXPECT_TRUE(Contains(rig.host.log, entry == 0 ? "home.example.com A would be changed from 192.0.2.1 to 192.0.2.7"
                                                  : "same.example.com A already holds 192.0.2.7: unchanged"))
        << rig.host.log;
  }
  // rfind with position 0 matches only at the start, so this is a test for the prefix.
  for (const std::string& request : api.Requests()) EXPECT_EQ(request.rfind("GET ", 0), 0u) << request;
  EXPECT_EQ(api.Records(), "A home.example.com 192.0.2.1 proxied\nA same.example.com 192.0.2.7 -\n");
  rig.Url().SetTestEntry(-1);
}

TEST_F(CloudflareTest, AWrongTokenAndSuccessFalseAreReportedWithTheirCodes) {
  EXPECT_EQ(Run(Entry("home", "wrong-token")), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "Cloudflare update failed!! home.example.com: 403 (10000 Authentication error)"))
      << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "is not sent again until the list or the URL settings change")) << rig.host.log;
  EXPECT_FALSE(Contains(rig.host.log, "wrong-token"));

  api.ForceNext("fail 400 1004 DNS Validation Error\n");
  // The right token makes this a different list line, so the hold from the refused one does not
  // apply and the request goes out.
  EXPECT_EQ(Run(Entry("home")), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "400 (1004 DNS Validation Error)")) << rig.host.log;
  // 28 characters are the type, the name and the address: 1 + 1 + 16 + 1 + 9. The proxied mark is
  // left out.
  EXPECT_EQ(api.Records().substr(0, 28), "A home.example.com 192.0.2.1");
}

TEST_F(CloudflareTest, A429WithRetryAfterHoldsTheEntryUntilThen) {
  // The clock starts at 10:00, and 600 seconds of Retry-After give the 10:10 in the log.
  tests::FakeClock clock(10, 0);
  api.ForceNext("429 600\n");
  EXPECT_EQ(Run(Entry("home")), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 is not sent again before 10:10.")) << rig.host.log;
  const std::size_t asked = api.Requests().size();
  clock.Advance(9 * 60);
  // It is 10:09 and the list is the same, so the hold still stands: the run fails with the stored
  // 429 and asks the server nothing.
  EXPECT_EQ(Run(Entry("home")), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "answered 429; it is not sent again before 10:10.")) << rig.host.log;
  EXPECT_EQ(api.Requests().size(), asked) << "nothing sent while held";
  // This makes it 10:10:01, one second past the end of the hold.
  clock.Advance(61);
  EXPECT_EQ(Run(Entry("home")), "転送成功") << rig.host.log;
  EXPECT_EQ(api.Records().substr(0, 28), "A home.example.com 192.0.2.7");
}

// type=both keeps A and AAAA; a 429 without Retry-After (Cloudflare's
// rate-limit error 971) holds the entry 5 minutes.
TEST_F(CloudflareTest, BothTypesAndARateLimitWithoutRetryAfter) {
  FakeIpv6 ipv6("2001:db8::77");
  tests::FakeClock clock(10, 0);
  api.ForceNext("429\n");
  EXPECT_EQ(Run(Entry("home?type=both")), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "(971 Please wait and consider throttling your request speed)")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 is not sent again before 10:05.")) << rig.host.log;
  // Exactly 10:05:00: the hold is over at the time it names, not only after it.
  clock.Advance(5 * 60);
  EXPECT_EQ(Run(Entry("home?type=both")), "転送成功") << rig.host.log;
  // The A record is patched and keeps its proxied mark; the AAAA record did not exist, so it is
  // created at the end, without one.
  EXPECT_EQ(api.Records(), "A home.example.com 192.0.2.7 proxied\nA same.example.com 192.0.2.7 -\n"
                           "AAAA home.example.com 2001:db8::77 -\n");
}

}  // namespace
