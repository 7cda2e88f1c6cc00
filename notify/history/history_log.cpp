/*
 * Keeps the history file bounded while rows are appended to it. Append writes first, then checks
 * the size and the cached line count, and calls Trim when either is over its limit. Trim rewrites
 * the file through Trimmed and resets the count from the text it produced; Read parses the file
 * afresh and leaves the count alone.
 */
#include "notify/history/history_log.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/shared_file.h"
#include "platform/text.h"

namespace {

std::size_t CountLines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

bool HistoryLog::Append(const HistoryRow& row, std::string* error) {
  std::string why;
  const std::optional<long long> size =
      platform::files::AppendShared(file_, kHistoryHeader, HistoryLine(row), &why);
  if (!size) {
    if (error != nullptr) *error = platform::text::ToUtf8(why);
    return false;
  }
  // The count is taken after the write, so it already includes the new row; only later appends add
  // one. It counts line feeds, so the header and breaks inside quoted fields are in it.
  if (!rows_) {
    // Counted once; later appends of other writers are seen at the next trim.
    const std::optional<std::string> text = platform::files::ReadAtMost(file_, static_cast<std::size_t>(kMaxBytes) * 4);
    rows_ = text ? CountLines(*text) : 1;
  } else {
    ++*rows_;
  }
  if (*size <= kMaxBytes && *rows_ <= kMaxRows + 1) return true;  // the header is a line too
  if (!Trim(&why)) {
    if (error != nullptr) *error = "the history could not be trimmed: " + platform::text::ToUtf8(why);
    return false;
  }
  return true;
}

std::string HistoryLog::Trimmed(const std::string& text) {
  // Line starts, newest last: a row may hold a line break inside quotes, so
  // the rows are cut where the parser cuts them.
  const std::vector<HistoryRow> rows = ParseHistory(text);
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const HistoryRow& row : rows) lines.push_back(HistoryLine(row));
  std::size_t keep = 0;
  long long bytes = static_cast<long long>(std::string_view(kHistoryHeader).size());
  // Walks from the newest row back and stops at the first that would pass kTrimBytes, so the kept
  // rows are an unbroken run at the end. The header's bytes are counted from the start.
  while (keep < lines.size() && keep < kTrimRows) {
    const long long next = bytes + static_cast<long long>(lines[lines.size() - 1 - keep].size());
    if (next > kTrimBytes) break;
    bytes = next;
    ++keep;
  }
  std::string out = kHistoryHeader;
  out.reserve(static_cast<std::size_t>(bytes));
  for (std::size_t i = lines.size() - keep; i < lines.size(); ++i) out += lines[i];
  return out;
}

bool HistoryLog::Trim(std::string* error) {
  std::size_t kept = 0;
  const bool done = platform::files::RewriteShared(
      file_,
      [&kept](const std::string& old) {
        std::string text = Trimmed(old);
        kept = CountLines(text);
        return text;
      },
      error);
  // The count changes only when the rewrite succeeded; otherwise it still describes the old file.
  if (done) rows_ = kept;
  return done;
}

std::optional<std::vector<HistoryRow>> HistoryLog::Read(std::string* error) const {
  if (!platform::files::FileExists(file_)) return std::vector<HistoryRow>();
  std::string why;
  const std::optional<std::string> text = platform::files::ReadAtMost(file_, static_cast<std::size_t>(kMaxBytes) * 4, &why);
  if (!text) {
    if (error != nullptr) *error = platform::text::ToUtf8(why);
    return std::nullopt;
  }
  return ParseHistory(*text);
}
