#include "support/cut_texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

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
  // A group box's title within its frame; each item of a drop-down list in the
  // room beside its arrow.
  for (const QGroupBox* g : window->findChildren<QGroupBox*>()) {
    if (g->title().isEmpty() || !g->isVisibleTo(window)) continue;
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    check(g->title(), label.left() + g->fontMetrics().horizontalAdvance(g->title()), g->width());
  }
  for (const QComboBox* c : window->findChildren<QComboBox*>()) {
    if (!c->isVisibleTo(window)) continue;
    QStyleOptionComboBox option;
    option.initFrom(c);
    const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    for (int i = 0; i < c->count(); ++i) check(c->itemText(i), c->fontMetrics().horizontalAdvance(c->itemText(i)), room.width());
  }
  return cut;
}

}  // namespace tests
