// HISTORY.CSV beside TAVEK.INI: rows appended as whole lines (one write each,
// O_APPEND), the file kept to its bound: once it holds more than kMaxRows rows
// or kMaxBytes bytes, one atomic replace keeps the newest rows, down to
// kTrimRows and kTrimBytes, so that the replace is rare. A file that cannot be
// written costs the caller a log line, never a run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "notify/history/history_csv.h"

inline constexpr const char* kHistoryFile = "HISTORY.CSV";

class HistoryLog {
 public:
  static constexpr std::size_t kMaxRows = 10000;
  static constexpr long long kMaxBytes = 1024 * 1024;
  static constexpr std::size_t kTrimRows = kMaxRows * 9 / 10;
  static constexpr long long kTrimBytes = kMaxBytes * 9 / 10;

  // The file's name (tests use another).
  explicit HistoryLog(std::string file = kHistoryFile) : file_(std::move(file)) {}

  // Appends the row and trims the file when it has grown past its bound.
  // False with error set (UTF-8) when the row could not be written.
  bool Append(const HistoryRow& row, std::string* error = nullptr);
  // The rows of the file, oldest first; nullopt with error set when it exists
  // and cannot be read (a missing file has no rows).
  std::optional<std::vector<HistoryRow>> Read(std::string* error = nullptr) const;
  // The file's text kept to the newest rows within kTrimRows and kTrimBytes
  // (header first): what a trim writes.
  static std::string Trimmed(const std::string& text);
  // Trims the file now (Append does it when needed).
  bool Trim(std::string* error = nullptr);

  const std::string& File() const { return file_; }

 private:
  std::string file_;
  std::optional<std::size_t> rows_;  // counted once, then kept up as rows are appended
};
