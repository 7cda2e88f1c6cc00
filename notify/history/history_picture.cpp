/*
 * Turns history rows into address bands and event marks for drawing. Each row with a readable time
 * may move the IPv4 and IPv6 bands, which advance independently; bands still open after the last
 * row run on to now.
 */
#include "notify/history/history_picture.h"

#include <optional>

#include "notify/history/history_recorder.h"

namespace {

// One family's band being drawn.
struct OpenBand {
  bool open = false;
  HistoryBand band;
};

void Advance(OpenBand& current, int family, const std::string& address, std::int64_t at,
             std::vector<HistoryBand>& bands) {
  // An empty address says nothing new and a repeated one extends the open band.
  if (address.empty() || (current.open && current.band.address == address)) return;
  if (current.open) {
    // The old band ends exactly where the new one starts, leaving no gap.
    current.band.to = at;
    bands.push_back(current.band);
  }
  current.open = true;
  current.band = {family, at, at, address, false};
}

}  // namespace

HistoryPicture BuildHistoryPicture(const std::vector<HistoryRow>& rows, std::int64_t now) {
  HistoryPicture picture;
  OpenBand v4, v6;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const HistoryRow& row = rows[i];
    const std::optional<std::int64_t> at = HistoryUtcSeconds(row.time);
    if (!at) continue;
    Advance(v4, 4, row.address, *at, picture.bands);
    Advance(v6, 6, row.address6, *at, picture.bands);
    if (row.event != "change") picture.marks.push_back({*at, row.event == "update", IsSuccessRow(row), i});
  }
  for (OpenBand* open : {&v4, &v6}) {
    if (!open->open) continue;
    // Keeps the band from ending before it starts when the last change is later than now.
    open->band.to = std::max(now, open->band.from);
    open->band.held = true;
    picture.bands.push_back(open->band);
  }
  return picture;
}
