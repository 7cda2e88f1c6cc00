// The destinations of the update list, one class per kind of entry (a URL,
// Cloudflare's API, a name server by RFC 2136) behind one small interface: the
// update session walks the list and hands each entry to a new object of its
// kind (UpdateKindTable), which does its requests through the session's
// UpdateKindHost and ends with one UpdateKindResult.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "notify/text/template_values.h"
#include "notify/update/update_answer.h"
#include "notify/update/update_entry.h"
#include "platform/http.h"

struct UpdateKindResult {
  enum class State { Updated, Unchanged, Failed };
  State state = State::Failed;
  std::string text;  // the log line (no secret): the answer, or why it failed
  // The short form for the list editor's last result (an HTTP status and the
  // answer's first line, an RCODE), naming neither URL nor server; empty: text.
  std::string note;
  UpdateRetry retry = UpdateRetry::NextRun;
  std::string word;  // what the hold is named after: a dyndns2 word, an HTTP status, an RCODE
  // The server's Retry-After in seconds (-1 none); rateLimited: refused for
  // its rate without one, so the session's backoff applies.
  std::int64_t retryAfter = -1;
  bool rateLimited = false;
};

// What the session gives an entry's object.
class UpdateKindHost {
 public:
  virtual ~UpdateKindHost() = default;
  // The run's addresses and the keywords' values.
  virtual const TemplateValues& Values() const = 0;
  virtual const std::string& Address6() const = 0;
  virtual unsigned TimeoutMs() const = 0;
  virtual std::string UserAgent() const = 0;
  // "URL entry 2", for the log.
  virtual std::string EntryName() const = 0;
  // A line for the log (CR LF added); no secret may be in it.
  virtual void Log(const std::string& line) = 0;
  // Starts an HTTP request; its answer comes to the object's OnHttp.
  virtual void SendHttp(platform::http::Request request) = 0;
  // Runs work on a worker thread, then done on the GUI thread unless the
  // object has gone meanwhile.
  virtual void Background(std::function<void()> work, std::function<void()> done) = 0;
  // The entry has ended; the object may be destroyed once it returns, so this
  // is its last call.
  virtual void Finish(UpdateKindResult result) = 0;
};

class UpdateKind {
 public:
  virtual ~UpdateKind() = default;
  virtual void Start() = 0;
  virtual void OnHttp(const platform::http::Response& /*response*/) {}
};

// The table of kinds: the object for an entry of any kind.
std::unique_ptr<UpdateKind> MakeUpdateKind(const UpdateEntry& entry, UpdateKindHost& host);

// The kinds' constructors (one source file each).
std::unique_ptr<UpdateKind> MakeUrlKind(const UpdateEntry& entry, UpdateKindHost& host);
std::unique_ptr<UpdateKind> MakeCloudflareKind(const UpdateEntry& entry, UpdateKindHost& host);
std::unique_ptr<UpdateKind> MakeDnsUpdateKind(const UpdateEntry& entry, UpdateKindHost& host);

// What an HTTP answer means for the rate limits: a 429 or 503 with
// Retry-After holds for that long, a 429 without it is rate-limited.
void ReadRateLimit(const platform::http::Response& response, UpdateKindResult& result);
