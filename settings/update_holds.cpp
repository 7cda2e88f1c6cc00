#include "settings/update_holds.h"

#include <cstdio>
#include <sstream>

#include "platform/files.h"
#include "settings/update_list.h"

namespace settings {

using platform::files::File;
using platform::files::OpenMode;

namespace {

constexpr std::size_t kHoldReadLimit = 20480;

std::string ListStamp() { return platform::files::StampText(kUpdateFile).value_or("none"); }

}  // namespace

UpdateHolds UpdateHolds::Load() {
  UpdateHolds holds;
  const std::optional<std::string> text = platform::files::ReadAtMost(kUpdateHoldFile, kHoldReadLimit);
  if (!text) return holds;
  std::istringstream in(*text);
  std::string line;
  if (!std::getline(in, line) || line != "list " + ListStamp()) return holds;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int index = -1;
    std::string kind;
    UpdateHold hold;
    if (!(fields >> index >> kind) || index < 0) continue;
    if (kind == "result") {
      UpdateResultNote note;
      if (!(fields >> note.when >> note.state)) continue;
      std::getline(fields >> std::ws, note.text);
      holds.results_[index] = note;
      continue;
    }
    if (kind == "never") {
      hold.permanent = true;
    } else if (kind != "until" || !(fields >> hold.until)) {
      continue;
    }
    fields >> hold.word;
    if (!(fields >> hold.backoff) || hold.backoff < 0) hold.backoff = 0;
    holds.holds_[index] = hold;
  }
  return holds;
}

std::optional<UpdateHold> UpdateHolds::Find(int index, std::int64_t now) const {
  const auto it = holds_.find(index);
  if (it == holds_.end()) return std::nullopt;
  if (!it->second.permanent && now >= it->second.until) return std::nullopt;
  return it->second;
}

std::optional<UpdateHold> UpdateHolds::Recorded(int index) const {
  const auto it = holds_.find(index);
  if (it == holds_.end()) return std::nullopt;
  return it->second;
}

void UpdateHolds::Note(int index, UpdateResultNote note) {
  std::string text;
  for (const char c : note.text) {
    if (text.size() == 160) break;
    text += c >= 0x20 && c < 0x7F ? c : '?';
  }
  note.text = text;
  results_[index] = std::move(note);
}

bool UpdateHolds::Save(std::string* error) const {
  if (holds_.empty() && results_.empty()) {
    ClearUpdateHolds();
    return true;
  }
  std::string text = "list " + ListStamp() + "\n";
  for (const auto& [index, hold] : holds_) {
    text += std::to_string(index);
    if (hold.permanent) {
      text += " never";
    } else {
      text += " until ";
      text += std::to_string(hold.until);
    }
    text += ' ';
    text += hold.word.empty() ? std::string("-") : hold.word;
    if (hold.backoff > 0) {
      text += ' ';
      text += std::to_string(hold.backoff);
    }
    text += "\n";
  }
  for (const auto& [index, note] : results_) {
    text += std::to_string(index) + " result " + std::to_string(note.when) + " " + note.state + " " + note.text + "\n";
  }
  File file = File::Open(kUpdateHoldFile, OpenMode::ReadWriteCreate, error);
  if (!file.IsOpen()) return false;
  if (!file.Truncate() || !file.Write(text)) {
    if (error != nullptr) *error = std::string("cannot write ") + kUpdateHoldFile;
    return false;
  }
  return true;
}

void ClearUpdateHolds() { std::remove(platform::files::NativePath(kUpdateHoldFile).c_str()); }

}  // namespace settings
