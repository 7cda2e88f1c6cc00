// The timeline control: a QWidget that paints its view itself.
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>

#include "platform/text.h"
#include "platform/timeline.h"

namespace platform {
namespace {

constexpr int kNameWidth = 44;   // the rows' names on the left
constexpr int kAxisHeight = 16;  // the ticks' labels below the rows
constexpr int kMarkSize = 9;

// Alternating fills tell neighbouring bands apart.
const QColor kBandFills[] = {QColor(0x9e, 0xc5, 0xe8), QColor(0xb7, 0xdf, 0xb0), QColor(0xf2, 0xd0, 0x9a),
                             QColor(0xd5, 0xbd, 0xe4)};
const QColor kSuccess(0x1e, 0x8a, 0x3a);
const QColor kFailure(0xc8, 0x1e, 0x1e);

class TimelineWidget : public QWidget {
 public:
  explicit TimelineWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

  void SetView(TimelineView view) {
    view_ = std::move(view);
    if (view_.end <= view_.begin) view_.end = view_.begin + 1;
    update();
  }

  QRect BandRect(std::size_t i) const {
    if (i >= view_.bands.size()) return {};
    const TimelineBand& b = view_.bands[i];
    if (b.to < view_.begin || b.from > view_.end) return {};
    const int x1 = X(std::max(b.from, view_.begin));
    const int x2 = X(std::min(b.to, view_.end));
    const QRect row = RowRect(b.row);
    return QRect(x1, row.top() + 3, std::max(1, x2 - x1), row.height() - 6);
  }

  QRect MarkRect(std::size_t i) const {
    if (i >= view_.marks.size()) return {};
    const TimelineMark& m = view_.marks[i];
    if (m.at < view_.begin || m.at > view_.end) return {};
    const QRect row = RowRect(m.row);
    return QRect(X(m.at) - kMarkSize / 2, row.center().y() - kMarkSize / 2, kMarkSize, kMarkSize);
  }

  std::string TipAt(QPoint p) const {
    // Marks lie over bands: a mark is found first.
    for (std::size_t i = view_.marks.size(); i-- > 0;) {
      if (MarkRect(i).adjusted(-2, -2, 2, 2).contains(p)) return view_.marks[i].tip;
    }
    for (std::size_t i = view_.bands.size(); i-- > 0;) {
      if (BandRect(i).contains(p)) return view_.bands[i].tip;
    }
    return {};
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      const std::string tip = TipAt(help->pos());
      if (tip.empty()) {
        QToolTip::hideText();
        e->ignore();
      } else {
        QToolTip::showText(help->globalPos(), text::ToQString(tip), this);
      }
      return true;
    }
    return QWidget::event(e);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grid(0xdd, 0xdd, 0xdd);
    // Rows: names and separators.
    for (int r = 0; r < static_cast<int>(view_.rows.size()); ++r) {
      const QRect row = RowRect(r);
      p.setPen(grid);
      p.drawLine(kNameWidth, row.bottom(), width() - 1, row.bottom());
      p.setPen(Qt::black);
      p.drawText(QRect(2, row.top(), kNameWidth - 4, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                 text::ToQString(view_.rows[static_cast<std::size_t>(r)]));
    }
    // Ticks: a line through the rows and the label below.
    const int axis = height() - kAxisHeight;
    for (const TimelineTick& t : view_.ticks) {
      if (t.at < view_.begin || t.at > view_.end) continue;
      const int x = X(t.at);
      p.setPen(grid);
      p.drawLine(x, 0, x, axis);
      p.setPen(Qt::darkGray);
      const QString label = text::ToQString(t.label);
      const int w = p.fontMetrics().horizontalAdvance(label);
      p.drawText(std::clamp(x - w / 2, kNameWidth, std::max(kNameWidth, width() - w - 1)), height() - 4, label);
    }
    p.setPen(Qt::darkGray);
    p.drawLine(kNameWidth, axis, width() - 1, axis);
    p.drawLine(kNameWidth, 0, kNameWidth, axis);
    // Bands: each row's bands in turn take the next fill.
    std::vector<int> fillOfRow(view_.rows.size() + 1, 0);
    for (std::size_t i = 0; i < view_.bands.size(); ++i) {
      const QRect r = BandRect(i);
      if (r.isEmpty()) continue;
      const TimelineBand& b = view_.bands[i];
      int& fill = fillOfRow[static_cast<std::size_t>(std::clamp(b.row, 0, static_cast<int>(view_.rows.size())))];
      const QColor color = kBandFills[fill++ % 4];
      p.setPen(color.darker(140));
      p.setBrush(color);
      p.drawRoundedRect(r, 3, 3);
      const QString label = text::ToQString(b.label);
      if (p.fontMetrics().horizontalAdvance(label) + 6 <= r.width()) {
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, label);
      }
    }
    // Marks: a filled circle for success, a cross for failure.
    for (std::size_t i = 0; i < view_.marks.size(); ++i) {
      const QRect r = MarkRect(i);
      if (r.isEmpty()) continue;
      if (view_.marks[i].success) {
        p.setPen(QPen(kSuccess.darker(130), 1));
        p.setBrush(kSuccess);
        p.drawEllipse(r);
      } else {
        p.setPen(QPen(kFailure, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
      }
    }
  }

 private:
  int X(std::int64_t t) const {
    const double span = static_cast<double>(view_.end - view_.begin);
    const double part = static_cast<double>(t - view_.begin) / span;
    return kNameWidth + 1 + static_cast<int>(part * (width() - kNameWidth - 3) + 0.5);
  }

  QRect RowRect(int row) const {
    const int rows = std::max<int>(1, static_cast<int>(view_.rows.size()));
    const int h = (height() - kAxisHeight) / rows;
    return QRect(0, row * h, width(), h);
  }

  TimelineView view_;
};

TimelineWidget* Of(Control c) { return dynamic_cast<TimelineWidget*>(c.widget()); }

RECT ToRect(const QRect& r) {
  if (r.isEmpty()) return {};
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

}  // namespace

QWidget* CreateTimelineWidget(QWidget* parent) { return new TimelineWidget(parent); }

void SetTimeline(Control timeline, const TimelineView& view) {
  if (TimelineWidget* w = Of(timeline)) w->SetView(view);
}

RECT TimelineBandRect(Control timeline, std::size_t i) {
  TimelineWidget* w = Of(timeline);
  return w ? ToRect(w->BandRect(i)) : RECT{};
}

RECT TimelineMarkRect(Control timeline, std::size_t i) {
  TimelineWidget* w = Of(timeline);
  return w ? ToRect(w->MarkRect(i)) : RECT{};
}

std::string TimelineTipAt(Control timeline, int x, int y) {
  TimelineWidget* w = Of(timeline);
  return w ? w->TipAt(QPoint(x, y)) : std::string();
}

void SortListView(Control list, int column, bool descending) {
  auto* t = qobject_cast<QTreeWidget*>(list.widget());
  if (!t) return;
  if (column < 0) {
    t->setSortingEnabled(false);
    return;
  }
  t->setSortingEnabled(true);
  t->header()->setSortIndicatorShown(true);
  t->sortByColumn(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace platform
