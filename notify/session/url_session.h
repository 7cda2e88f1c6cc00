// The update session: after the FTP and mail sessions, the entries of
// "UPDATE.LST" are handled one after the other, each by the object of its kind
// (notify/update/kinds/: a URL's HTTP(S) request, Cloudflare's API, an RFC 2136
// UPDATE). The session keeps the holds: an entry refused with badauth and the
// like is not sent again until the list changes, one refused for a while (911,
// a 5xx, a Retry-After, a rate limit) not before its time; a 429 without
// Retry-After holds 5 minutes, doubling up to an hour while it recurs. A failed
// or held entry sets RESULT_URL_FAILED and the session goes on with the next;
// an entry found unchanged succeeds. Each request has the run's "Timeout" to
// itself. The log and UPDATE.STA name no password, token or secret.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notify/run/publish_step.h"
#include "platform/http.h"
#include "notify/update/update_entry.h"
#include "settings/update_holds.h"

class TransferHost;
struct MainSettings;

class UpdateKind;
struct UpdateKindResult;

class UrlSession : public PublishStep {
 public:
  UrlSession(StepOwner& owner, TransferHost& host, const MainSettings& settings);
  ~UrlSession() override;

  // With "URL更新" on, the update list read for the run: false when it has no
  // entry; a list that cannot be read starts the session, which fails with why.
  bool Start() override;
  // The run's cancel: the request ended, the holds kept, the session idle.
  void Cancel() override;
  void Reset() override;
  bool Active() const override { return active_; }
  int Outcome() const override { return outcome_; }
  const char* CancelLine() const override { return "URL update canceled!!\r\n"; }

  // A test of entry index (from 0) alone: the session starts whatever
  // "URL更新" says, sends that entry only, and neither reads nor writes the
  // holds (a test is sent even when the entry is held back, and a refusal
  // holds nothing back). -1: the run's session. lookOnly: the entry's kind
  // can look without changing (notify/update/update_look.h), and must send
  // its look instead of its update; an entry that has no look sends nothing.
  void SetTestEntry(int index, bool lookOnly = false) {
    testEntry_ = index;
    lookOnly_ = lookOnly;
  }

  // A request has ended; a handle that is not the session's request is ignored.
  void OnHttpDone(std::uint32_t handle);

 private:
  class KindHost;

  void Next();
  void Finished(UpdateKindResult result);
  void Fail(const std::string& logLine);
  // The outcome of the current entry for the run's listeners; url as the list
  // holds it (CP932), result in UTF-8.
  void Report(const std::string& url, bool ok, const std::string& result);
  void End();
  void DropKinds();

  StepOwner& owner_;
  TransferHost& host_;
  const MainSettings& settings_;
  platform::http::Receiver http_;  // sends the requests and hands over their ends
  bool active_ = false;
  int outcome_ = 0;
  std::vector<std::string> entries_;
  int index_ = -1;
  std::unique_ptr<KindHost> kindHost_;
  std::unique_ptr<UpdateKind> kind_;                 // the current entry's
  std::vector<std::unique_ptr<UpdateKind>> ended_;   // ended kinds, dropped from the event loop
  UpdateKindId kindId_ = UpdateKindId::Url;
  std::string entryUrl_;   // the current entry's first field as the list holds it
  int testEntry_ = -1;
  bool lookOnly_ = false;
  std::uint32_t request_ = 0;
  std::shared_ptr<int> alive_;  // background work's end finds the session's entry by it
  settings::UpdateHolds holds_;
};
