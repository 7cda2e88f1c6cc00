// The timeline control (ControlKind::Timeline): rows of bands and marks over
// a span of time, drawn with Qt's own painting. A band covers a stretch of
// time on its row (an address from when it was seen to when it changed); a
// mark stands at a moment (a run's result), a success as a circle and a
// failure as a cross, in different colours too, so that they are told apart
// without colour. Hovering a band or a mark shows its tip. Times are seconds
// (any fixed origin); the texts are CP932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/types.h"

namespace platform {

struct TimelineBand {
  int row = 0;
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::string label;  // drawn inside the band when it fits
  std::string tip;
};

struct TimelineMark {
  int row = 0;
  std::int64_t at = 0;
  bool success = true;
  std::string tip;
};

struct TimelineTick {
  std::int64_t at = 0;
  std::string label;
};

struct TimelineView {
  std::int64_t begin = 0;
  std::int64_t end = 1;
  std::vector<std::string> rows;  // the rows' names, top to bottom
  std::vector<TimelineBand> bands;
  std::vector<TimelineMark> marks;
  std::vector<TimelineTick> ticks;
};

// Shows view in the timeline control (repainted at once).
void SetTimeline(Control timeline, const TimelineView& view);

// Where the control draws band i and mark i (in its own pixels; empty when
// outside the span), and the tip shown at a point (empty where there is
// none): what a look at the picture finds, for tests.
RECT TimelineBandRect(Control timeline, std::size_t i);
RECT TimelineMarkRect(Control timeline, std::size_t i);
std::string TimelineTipAt(Control timeline, int x, int y);

// Lets the headings of a list view sort it, and sorts it by column (the
// user's clicks sort it afresh); column -1 stops that, leaving the rows where
// they are. Fill the list while it does not sort: sorted rows move.
void SortListView(Control list, int column, bool descending);

}  // namespace platform
