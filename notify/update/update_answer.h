// What a server's answer to an update request means. A 2xx is success, except
// that a dyndns2 answer is read by its words: good and nochg succeed;
// badauth, notfqdn, nohost, numhost, abuse, badagent, dnserr and 911 fail. An
// answer for several hosts has a line for each: every line that begins with
// one of these words is judged, and any failing host fails the entry (the
// failing word that waits longest decides, its line is the one logged). The
// same words decide a failed status too (a provider may answer badauth with
// 401). After badauth, abuse or badagent the entry is not sent again until the
// list or the settings change; after 911 or a 5xx not before kUpdateWaitSeconds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::int64_t kUpdateWaitSeconds = 30 * 60;

enum class UpdateRetry {
  NextRun,   // the next run sends it again
  Later,     // not before kUpdateWaitSeconds
  Never,     // not until the list or the settings change
};

struct UpdateAnswer {
  bool ok = false;
  UpdateRetry retry = UpdateRetry::NextRun;
  std::string word;       // the dyndns2 word that decided, or empty
  std::string firstLine;  // the answer's first line, or the failing host's line; printable ASCII only, cut to 200 bytes
};

// status: the HTTP status (a 3xx is a failure: redirects are not followed).
UpdateAnswer ReadUpdateAnswer(int status, std::string_view body);
