// What goes into the history: each run's result (the run's listener), each
// entry of the update list, and each address the program sees change. The
// rows carry the addresses the run published; a change row the new address
// and, as its detail, the old one. A row that cannot be written costs one log
// line (through log), and one only until a row is written again.
#pragma once

#include <functional>
#include <string>

#include "notify/history/history_log.h"
#include "notify/transfer_host.h"

class TransferRun;

// The event word of a run's row: start, end, manual or change-run.
std::string RunEventWord(int kind, int cause);
// The detail of a run's row: its result word in UTF-8 (転送成功 for success).
std::string RunResultText(int flags);
// Whether a row tells a success: a run's "転送成功", an update's "updated" or
// "unchanged".
bool IsSuccessRow(const HistoryRow& row);

class HistoryRecorder : public RunListener {
 public:
  // Listens to run (until destroyed); log gets a line (CP932, CR LF ended)
  // when a row cannot be written.
  HistoryRecorder(TransferRun& run, std::function<void(const std::string&)> log, std::string file = kHistoryFile);
  ~HistoryRecorder() override;
  HistoryRecorder(const HistoryRecorder&) = delete;
  HistoryRecorder& operator=(const HistoryRecorder&) = delete;

  void RunEnded(int kind, int flags) override;
  void UpdateEnded(const UpdateOutcome& outcome) override;

  // The addresses the program would publish now (IPv4; IPv6, empty when not
  // known): a row for each that differs from the last one known.
  void AddressSeen(const std::string& address, const std::string& address6);

 private:
  void Write(HistoryRow row);
  void ReadLastAddresses();

  TransferRun& run_;
  std::function<void(const std::string&)> log_;
  HistoryLog file_;
  bool failing_ = false;  // the last write failed and was told
  bool lastRead_ = false;  // the file's newest addresses have been read
  std::string address_;   // the newest addresses known (from the file, read on first need)
  std::string address6_;
};
