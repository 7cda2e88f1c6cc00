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
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "settings/update_holds.h"

class TransferRun;
class TransferHost;
struct UpdateEntry;

// Posted to the server connection's owner window when a request has ended
// (wParam: the request's handle).
constexpr UINT WM_HTTP_DONE = 0x528;

class UrlSession {
 public:
  UrlSession(TransferRun& run, TransferHost& host);

  // entries: the update list as read for the run, or none when it could not
  // be read (error says why, and the session fails with it).
  void Start(std::optional<std::vector<std::string>> entries, const std::string& error);
  // WM_HTTP_DONE; a handle that is not the session's request is ignored.
  void OnHttpDone(std::uint32_t handle);
  // The run's cancel: the request ended, the holds kept, the session idle.
  void Cancel();
  // Idle without keeping anything (a test's end, a window that goes away).
  void Reset();
  bool Active() const { return active_; }

 private:
  void Next();
  bool Send(const UpdateEntry& entry);  // false when the entry failed before any request
  void Fail(const std::string& logLine);
  void End();

  TransferRun& run_;
  TransferHost& host_;
  bool active_ = false;
  std::vector<std::string> entries_;
  int index_ = -1;
  std::string maskedUrl_;  // the current request's URL for the log
  std::uint32_t request_ = 0;
  settings::UpdateHolds holds_;
};
