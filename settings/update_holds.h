// The entries of the update list that are held back: after badauth, abuse or
// badagent an entry is not sent again until the list or the URL settings
// change (providers block clients that retry); after 911 or a 5xx not before a
// set time. Kept in "UPDATE.STA" beside the list, so that a restart keeps them.
// The file names the entries by their line number and records the list's size
// and modification time: any change of the list voids every hold. It holds no
// part of the entries, so no password.
//
//   list <stamp of UPDATE.LST>
//   <index> never <word>
//   <index> until <local seconds> <word>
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

  // Writes the holds with the list's present stamp; no holds remove the file.
  bool Save(std::string* error = nullptr) const;

 private:
  std::map<int, UpdateHold> holds_;
};

// Forgets every hold (the list or the URL settings have changed).
void ClearUpdateHolds();

}  // namespace settings
