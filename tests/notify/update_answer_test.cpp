// What each answer of an update server means: success, failure, and when the
// entry may be sent again.
#include "notify/update/update_answer.h"

#include <gtest/gtest.h>

namespace {

using R = UpdateRetry;

TEST(UpdateAnswer, ReadsTheStatusAndTheWordOfEachHost) {
  struct Case {
    int status;
    std::string body;
    bool ok;
    R retry;
    const char* word;
    const char* firstLine;
  };
  const Case cases[] = {
      {200, "good 192.0.2.7", true, R::NextRun, "good", "good 192.0.2.7"},
      {200, "nochg 192.0.2.7\nnochg 192.0.2.7\n", true, R::NextRun, "nochg", "nochg 192.0.2.7"},
      {200, "badauth", false, R::Never, "badauth", "badauth"},
      {200, "abuse\r\n", false, R::Never, "abuse", "abuse"},
      {200, "badagent", false, R::Never, "badagent", "badagent"},
      {200, "911", false, R::Later, "911", "911"},
      {200, "notfqdn", false, R::NextRun, "notfqdn", "notfqdn"},
      {200, "nohost", false, R::NextRun, "nohost", "nohost"},
      {200, "numhost", false, R::NextRun, "numhost", "numhost"},
      {200, "dnserr", false, R::NextRun, "dnserr", "dnserr"},
      // Several hosts (hostname=a,b): a line each, and any that failed fails the entry.
      {200, "good 192.0.2.7\nnohost\n", false, R::NextRun, "nohost", "nohost"},
      {200, "nochg 192.0.2.7\r\ngood 192.0.2.7\r\n", true, R::NextRun, "nochg", "nochg 192.0.2.7"},
      {200, "good 192.0.2.7\nnohost\nbadauth\n911\n", false, R::Never, "badauth", "badauth"},
      {200, "nohost\n911\n", false, R::Later, "911", "911"},
      {200, "good 192.0.2.7\n\n<p>footer</p>\n", true, R::NextRun, "good", "good 192.0.2.7"},
      // A web hook's answer is any 2xx.
      {204, "", true, R::NextRun, "", ""},
      {201, "{\"ok\":true}", true, R::NextRun, "", "{\"ok\":true}"},
      {200, "goodbye", true, R::NextRun, "", "goodbye"},
      // Failed statuses; a dyndns2 word still decides when to send again.
      {401, "badauth", false, R::Never, "badauth", "badauth"},
      {401, "Unauthorized", false, R::NextRun, "", "Unauthorized"},
      {404, "", false, R::NextRun, "", ""},
      {500, "good", false, R::Later, "good", "good"},
      {503, "Service Unavailable", false, R::Later, "", "Service Unavailable"},
      {302, "", false, R::NextRun, "", ""},
      // The first line for the log: printable ASCII, cut to 200 bytes.
      {500, "a\tb\x01\xE3\x81\x82\r\nsecond", false, R::Later, "", "a?b????"},
      {400, std::string(300, 'x'), false, R::NextRun, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body.substr(0, 40));
    const UpdateAnswer a = ReadUpdateAnswer(c.status, c.body);
    EXPECT_EQ(a.ok, c.ok);
    EXPECT_EQ(a.retry, c.retry);
    EXPECT_EQ(a.word, c.word);
    EXPECT_EQ(a.firstLine, c.firstLine != nullptr ? std::string(c.firstLine) : std::string(200, 'x'));
  }
}

}  // namespace
