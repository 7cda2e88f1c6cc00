// The entries of the update list that are held back: after badauth, abuse or
// badagent an entry is not sent again until the list or the URL settings
// change (providers block clients that retry); after 911 or a 5xx not before a
// set time. Kept in "UPDATE.STA" beside the list, so that a restart keeps them.
// The file names the entries by their line number and records the list's size
// and modification time: any change of the list voids every hold. It holds no
// part of the entries, so no password.
//
// Beside the holds it keeps each entry's last result for the list editor: a
// short ASCII text (an HTTP status and answer, an RCODE) without secrets.
//
//   list <stamp of UPDATE.LST>
//   <index> never <word>
//   <index> until <local seconds> <word> [<backoff seconds>]
//   <index> result <local seconds> <updated|unchanged|failed> <text>
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace settings {

inline constexpr const char* kUpdateHoldFile = "UPDATE.STA";

struct UpdateHold {
  bool permanent = false;
  std::int64_t until = 0;  // local seconds (platform::ClockReading) when not permanent
  std::string word;        // the answer that caused it (ASCII)
  // A rate limit without Retry-After: the length of this hold, which a
  // recurring refusal doubles; 0 for other holds.
  std::int64_t backoff = 0;
};

struct UpdateResultNote {
  std::int64_t when = 0;  // local seconds
  std::string state;      // "updated", "unchanged" or "failed"
  std::string text;       // printable ASCII, no secret
};

class UpdateHolds {
 public:
  // The holds of the file, none when it is missing, unreadable or made for
  // another state of the list.
  static UpdateHolds Load();

  // The hold of entry index (from 0) that is in force at now, if any.
  std::optional<UpdateHold> Find(int index, std::int64_t now) const;
  void Hold(int index, UpdateHold hold) { holds_[index] = std::move(hold); }
  void Release(int index) { holds_.erase(index); }
  // The hold recorded for index, in force or not.
  std::optional<UpdateHold> Recorded(int index) const;

  void Note(int index, UpdateResultNote note);
  const std::map<int, UpdateResultNote>& Results() const { return results_; }

  // Writes the holds with the list's present stamp; no holds remove the file.
  bool Save(std::string* error = nullptr) const;

 private:
  std::map<int, UpdateHold> holds_;
  std::map<int, UpdateResultNote> results_;
};

// Forgets every hold (the list or the URL settings have changed).
void ClearUpdateHolds();

}  // namespace settings
