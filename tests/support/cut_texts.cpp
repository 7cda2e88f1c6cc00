#include "support/cut_texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>

namespace tests {

std::vector<std::string> CutTexts(const QWidget* window) {
  std::vector<std::string> cut;
  auto check = [&cut](const QString& text, int needed, int room) {
    if (needed <= room) return;
    cut.push_back(text.toStdString() + " (needs " + std::to_string(needed) + " px, has " + std::to_string(room) +
                  " px)");
  };
  for (const QLabel* l : window->findChildren<QLabel*>()) {
    if (l->text().isEmpty() || !l->isVisibleTo(window)) continue;
    check(l->text(), l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
  }
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->text().isEmpty() || !b->isVisibleTo(window)) continue;
    const QStyle* style = b->style();
    int needed = b->fontMetrics().horizontalAdvance(b->text());
    if (qobject_cast<const QCheckBox*>(b)) {
      needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    } else {
      needed += style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);  // both sides together
    }
    check(b->text(), needed, b->width());
  }
  return cut;
}

}  // namespace tests
