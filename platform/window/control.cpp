#include "platform/control.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVariant>

#include "platform/text.h"

namespace platform {
namespace {

// A text set by the program is remembered with the form shown, so that reading it
// back gives the very bytes that were set (line ends, bytes the widget cannot
// hold) as long as the user has not changed it.
constexpr const char* kSetBytes = "tavekSetBytes";
constexpr const char* kSetShown = "tavekSetShown";
constexpr const char* kSetRevision = "tavekSetRevision";  // a text edit's document after the set

QString Shown(std::string_view text, bool multiLine) {
  QString s = text::ToQString(text);
  if (multiLine) s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string Read(const QWidget* w, const QString& current, bool multiLine) {
  const QVariant shown = w->property(kSetShown);
  if (shown.isValid() && shown.toString() == current) {
    const QByteArray bytes = w->property(kSetBytes).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  QString s = current;
  if (multiLine) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  }
  return text::FromQString(s);
}

// A text edit's document as last set or appended by the program: its revision
// and its length, which any edit since changes.
QVariant DocumentStamp(const QPlainTextEdit* p) {
  return QVariant(QList<QVariant>{p->document()->revision(), p->document()->characterCount()});
}

bool DocumentUnchanged(const QPlainTextEdit* p) {
  const QVariant stamp = p->property(kSetRevision);
  return stamp.isValid() && stamp == DocumentStamp(p);
}

void Remember(QWidget* w, std::string_view text, const QString& shown) {
  w->setProperty(kSetBytes, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  w->setProperty(kSetShown, shown);
}

bool Sorted(const QListWidget* list) { return list->property("tavekSorted").toBool(); }

}  // namespace

void Control::SetText(std::string_view text) {
  if (!widget_) return;
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    const QString s = Shown(text, false);
    Remember(e, text, s);
    e->setText(s);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) {
    const QString s = Shown(text, true);
    Remember(p, text, s);
    p->setPlainText(s);
    p->setProperty(kSetRevision, DocumentStamp(p));
  } else if (auto* l = qobject_cast<QLabel*>(widget_)) {
    const QString s = Shown(text, false);
    Remember(l, text, s);
    l->setText(s);
  } else if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
    const QString s = Shown(text, false);
    Remember(b, text, s);
    b->setText(s);
  } else if (auto* g = qobject_cast<QGroupBox*>(widget_)) {
    const QString s = Shown(text, false);
    Remember(g, text, s);
    g->setTitle(s);
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    // A drop-down list without edit field ignores a window text.
    (void)c;
  }
}

std::string Control::GetText() const {
  if (!widget_) return {};
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) return Read(e, e->text(), false);
  if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) {
    // Unchanged since the program set it: its bytes, without reading the document.
    if (DocumentUnchanged(p)) {
      const QByteArray bytes = p->property(kSetBytes).toByteArray();
      return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return Read(p, p->toPlainText(), true);
  }
  if (auto* l = qobject_cast<QLabel*>(widget_)) return Read(l, l->text(), false);
  if (auto* b = qobject_cast<QAbstractButton*>(widget_)) return Read(b, b->text(), false);
  if (auto* g = qobject_cast<QGroupBox*>(widget_)) return Read(g, g->title(), false);
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    return c->currentIndex() < 0 ? std::string() : GetItemText(c->currentIndex());
  }
  return {};
}

void Control::Enable(bool enable) {
  if (widget_) widget_->setEnabled(enable);
}

bool Control::IsEnabled() const { return widget_ && widget_->isEnabled(); }

void Control::SetCheck(int state) {
  // The program's own change is no user's command: no BN_CLICKED for it.
  if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
    const QSignalBlocker quiet(b);
    b->setChecked(state != 0);
  }
}

int Control::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(widget_);
  return b && b->isChecked() ? 1 : 0;
}

void Control::AppendText(std::string_view text) {
  auto* p = qobject_cast<QPlainTextEdit*>(widget_);
  if (!p) {
    SetText(GetText() + std::string(text));
    return;
  }
  // What was set is still what the edit shows when its document has not
  // changed since: the remembered bytes then grow by the text, without reading
  // the whole document back.
  const bool ours = DocumentUnchanged(p);
  QByteArray bytes = ours ? p->property(kSetBytes).toByteArray() : QByteArray();
  QString shown = ours ? p->property(kSetShown).toString() : QString();
  if (!ours) {
    const std::string current = GetText();
    bytes = QByteArray(current.data(), static_cast<qsizetype>(current.size()));
    shown = p->toPlainText();
  }
  const QString added = Shown(text, true);
  QTextCursor cursor(p->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(added);
  bytes.append(text.data(), static_cast<qsizetype>(text.size()));
  shown += added;
  p->setProperty(kSetBytes, bytes);
  p->setProperty(kSetShown, shown);
  p->setProperty(kSetRevision, DocumentStamp(p));
}

void Control::ScrollToEnd() {
  if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) {
    QScrollBar* bar = p->verticalScrollBar();
    bar->setValue(bar->maximum());
  }
}

void Control::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

// Item texts keep their bytes in the item's user data for the same reason as
// window texts above.
namespace {
constexpr int kBytesRole = Qt::UserRole + 1;

QVariant Bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

std::string FromBytes(const QVariant& v, const QString& shown) {
  if (v.isValid()) {
    const QByteArray b = v.toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }
  return text::FromQString(shown);
}
}  // namespace

void Control::ResetContent() {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) c->clear();
  else if (auto* l = qobject_cast<QListWidget*>(widget_)) l->clear();
}

int Control::AddString(std::string_view text) {
  if (auto* l = qobject_cast<QListWidget*>(widget_); l && Sorted(l)) {
    const QString s = text::ToQString(text);
    int i = 0;
    while (i < l->count() && QString::compare(l->item(i)->text(), s, Qt::CaseInsensitive) <= 0) ++i;
    return InsertString(i, text);
  }
  return InsertString(-1, text);
}

int Control::InsertString(int index, std::string_view text) {
  const QString s = text::ToQString(text);
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index > c->count()) return CB_ERR;
    const int at = index < 0 ? c->count() : index;
    const bool wasEmpty = c->count() == 0;
    c->insertItem(at, s);
    c->setItemData(at, Bytes(text), kBytesRole);
    // An insertion selects nothing (Qt selects the first item put into an empty list).
    if (wasEmpty) c->setCurrentIndex(-1);
    return at;
  }
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index > l->count()) return LB_ERR;
    const int at = index < 0 ? l->count() : index;
    auto* item = new QListWidgetItem(s);
    item->setData(kBytesRole, Bytes(text));
    l->insertItem(at, item);
    return at;
  }
  return CB_ERR;
}

int Control::DeleteString(int index) {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index < 0 || index >= c->count()) return CB_ERR;
    c->removeItem(index);
    return c->count();
  }
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index < 0 || index >= l->count()) return LB_ERR;
    delete l->takeItem(index);
    return l->count();
  }
  return CB_ERR;
}

int Control::SetCurSel(int index) {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index < -1 || index >= c->count()) {
      c->setCurrentIndex(-1);
      return index == -1 ? -1 : CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
  }
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index < 0 || index >= l->count()) {
      l->setCurrentRow(-1);
      l->clearSelection();
      return index == -1 ? -1 : LB_ERR;
    }
    l->setCurrentRow(index);
    return index;
  }
  return CB_ERR;
}

int Control::GetCurSel() const {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return c->currentIndex();
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    const auto sel = l->selectedItems();
    return sel.isEmpty() ? LB_ERR : l->row(sel.first());
  }
  return CB_ERR;
}

int Control::GetCount() const {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return c->count();
  if (auto* l = qobject_cast<QListWidget*>(widget_)) return l->count();
  return 0;
}

std::string Control::GetItemText(int index) const {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index < 0 || index >= c->count()) return {};
    return FromBytes(c->itemData(index, kBytesRole), c->itemText(index));
  }
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index < 0 || index >= l->count()) return {};
    return FromBytes(l->item(index)->data(kBytesRole), l->item(index)->text());
  }
  return {};
}

int Control::SelectString(std::string_view prefix) {
  const QString p = text::ToQString(prefix);
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    if (text::ToQString(GetItemText(i)).startsWith(p, Qt::CaseInsensitive)) return SetCurSel(i);
  }
  return CB_ERR;
}

int Control::InsertColumn(int column, std::string_view heading, int widthPixels) {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  if (!t || column < 0) return -1;
  QTreeWidgetItem* header = t->headerItem();
  const int count = t->columnCount() == 1 && header->text(0).isEmpty() && !t->property("tavekHasColumns").toBool()
                        ? 0
                        : t->columnCount();
  const int at = std::min(column, count);
  QStringList labels;
  for (int i = 0; i < count; ++i) labels << header->text(i);
  labels.insert(at, text::ToQString(heading));
  t->setColumnCount(static_cast<int>(labels.size()));
  t->setHeaderLabels(labels);
  t->setColumnWidth(at, widthPixels);
  t->setProperty("tavekHasColumns", true);
  return at;
}

int Control::InsertItem(int row, std::string_view text) {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  if (!t) return -1;
  const int at = row < 0 || row > t->topLevelItemCount() ? t->topLevelItemCount() : row;
  auto* item = new QTreeWidgetItem();
  t->insertTopLevelItem(at, item);
  SetItemText(at, 0, text);
  return at;
}

bool Control::SetItemText(int row, int column, std::string_view text) {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  if (!t || row < 0 || row >= t->topLevelItemCount() || column < 0) return false;
  QTreeWidgetItem* item = t->topLevelItem(row);
  item->setText(column, text::ToQString(text));
  item->setData(column, kBytesRole, Bytes(text));
  return true;
}

std::string Control::GetItemText(int row, int column) const {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  if (!t || row < 0 || row >= t->topLevelItemCount() || column < 0) return {};
  QTreeWidgetItem* item = t->topLevelItem(row);
  return FromBytes(item->data(column, kBytesRole), item->text(column));
}

bool Control::DeleteItem(int row) {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  if (!t || row < 0 || row >= t->topLevelItemCount()) return false;
  delete t->takeTopLevelItem(row);
  return true;
}

int Control::GetItemCount() const {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  return t ? t->topLevelItemCount() : 0;
}

bool Control::IsItemSelected(int row) const {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  if (!t || row < 0 || row >= t->topLevelItemCount()) return false;
  return t->topLevelItem(row)->isSelected();
}

void Control::SelectItem(int row) {
  auto* t = qobject_cast<QTreeWidget*>(widget_);
  if (!t) return;
  t->clearSelection();
  if (row >= 0 && row < t->topLevelItemCount()) {
    t->setCurrentItem(t->topLevelItem(row));
    t->topLevelItem(row)->setSelected(true);
  }
}

RECT Control::GetRect() const {
  RECT r;
  if (!widget_) return r;
  const QRect g = widget_->geometry();
  r.left = g.x();
  r.top = g.y();
  r.right = g.x() + g.width();
  r.bottom = g.y() + g.height();
  return r;
}

}  // namespace platform
