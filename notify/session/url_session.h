// The update session: after the FTP and mail sessions, every entry of
// "UPDATE.LST" is sent as one HTTP(S) request, one after the other (dynamic DNS
// updates, web hooks). Each entry's URL is expanded with the template keywords,
// its credentials go into the Authorization header, and its answer decides
// whether it succeeded and when it may be sent again (notify/update_answer.h);
// a failed entry sets RESULT_URL_FAILED and the session goes on with the next.
// Each request has the run's "Timeout" to itself. The log names each URL with
// its password replaced by "***".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notify/run/publish_step.h"
#include "settings/update_holds.h"

class TransferHost;
struct MainSettings;
struct UpdateEntry;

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
  class Messages;

  void Next();
  bool Send(const UpdateEntry& entry);  // false when the entry failed before any request
  void Fail(const std::string& logLine);
  // The outcome of the current entry for the run's listeners; url as the list
  // holds it (CP932), result in UTF-8.
  void Report(const std::string& url, bool ok, const std::string& result);
  void End();

  StepOwner& owner_;
  TransferHost& host_;
  const MainSettings& settings_;
  std::unique_ptr<Messages> messages_;  // receives the requests' ends
  bool active_ = false;
  int outcome_ = 0;
  std::vector<std::string> entries_;
  int index_ = -1;
  std::string maskedUrl_;  // the current request's URL for the log
  std::string entryUrl_;   // the current entry's URL as the list holds it
  std::uint32_t request_ = 0;
  settings::UpdateHolds holds_;
  int testEntry_ = -1;
  bool lookOnly_ = false;
};
