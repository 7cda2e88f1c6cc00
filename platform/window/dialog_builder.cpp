#include "platform/window/dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/i18n/qt_translations.h"
#include "res/dialog_template.h"
#include "platform/window/resources.h"

namespace platform {
namespace {

using res::ControlKind;
using res::ControlTemplate;

// Reports clicks and double clicks anywhere in a list view, as the list view's
// notifications do (after Qt has updated the selection).
class ListViewClicks : public QObject {
 public:
  ListViewClicks(Dialog& dialog, int id, QObject* parent) : QObject(parent), dialog_(dialog), id_(id) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      dialog_.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id_), NM_CLICK);
    } else if (e->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      dialog_.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id_), NM_DBLCLK);
    }
    return false;
  }

 private:
  Dialog& dialog_;
  int id_;
};

void Command(Dialog& dialog, int id, UINT code);

// A check box reports BN_CLICKED for every change the user makes: a click (or
// the space key) emits toggled and then clicked at once; a change through
// accessibility (AT-SPI's Toggle action) or any other toggle() emits toggled
// alone, and is reported once control returns to the event loop. A change the
// program makes (Control::SetCheck) blocks the signals and reports nothing.
class CheckBoxCommands : public QObject {
 public:
  CheckBoxCommands(Dialog& dialog, int id, QCheckBox* box) : QObject(box), dialog_(dialog), id_(id) {
    connect(box, &QCheckBox::toggled, this, [this] {
      pending_ = true;
      QMetaObject::invokeMethod(this, [this] {
        if (pending_) Report();
      }, Qt::QueuedConnection);
    });
    connect(box, &QCheckBox::clicked, this, [this] { Report(); });
  }

 private:
  void Report() {
    pending_ = false;
    Command(dialog_, id_, BN_CLICKED);
  }

  Dialog& dialog_;
  int id_;
  bool pending_ = false;
};

Qt::Alignment TextAlignment(unsigned style) {
  if (style & res::kAlignCenter) return Qt::AlignHCenter;
  if (style & res::kAlignRight) return Qt::AlignRight;
  return Qt::AlignLeft;
}

void Command(Dialog& dialog, int id, UINT code) {
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), code), 0);
}

// A drop-down list that tells when its list is about to open (CBN_DROPDOWN),
// before it shows: the handler may still change the items.
class DropDownList : public QComboBox {
 public:
  DropDownList(QWidget* parent, std::function<void()> onDropDown) : QComboBox(parent), onDropDown_(std::move(onDropDown)) {}
  void showPopup() override {
    onDropDown_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> onDropDown_;
};

QWidget* Create(Dialog& dialog, const ControlTemplate& c, QWidget* parent) {
  const QString text = text::TrQ(c.text);
  const int id = c.id;
  switch (c.kind) {
    case ControlKind::Label: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      l->setText(text);
      l->setAlignment(TextAlignment(c.style) | Qt::AlignTop);
      if (c.style & res::kSunken) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
        l->setAlignment(TextAlignment(c.style) | Qt::AlignVCenter);
      }
      return l;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
      auto* b = new QPushButton(text, parent);
      b->setAutoDefault(false);
      b->setDefault(c.kind == ControlKind::DefaultButton);
      QObject::connect(b, &QPushButton::clicked, b, [&dialog, id] { Command(dialog, id, BN_CLICKED); });
      return b;
    }
    case ControlKind::CheckBox: {
      auto* b = new QCheckBox(text, parent);
      new CheckBoxCommands(dialog, id, b);
      return b;
    }
    case ControlKind::Edit: {
      if (c.style & res::kMultiLine) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(c.style & res::kReadOnly);
        e->setVerticalScrollBarPolicy((c.style & res::kVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [&dialog, id] { Command(dialog, id, EN_CHANGE); });
        return e;
      }
      auto* e = new QLineEdit(parent);
      e->setAlignment(TextAlignment(c.style) | Qt::AlignVCenter);
      if (c.style & res::kPassword) e->setEchoMode(QLineEdit::Password);
      e->setReadOnly(c.style & res::kReadOnly);
      QObject::connect(e, &QLineEdit::textChanged, e, [&dialog, id] { Command(dialog, id, EN_CHANGE); });
      return e;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      l->setProperty("tavekSorted", (c.style & res::kSorted) != 0);
      return l;
    }
    case ControlKind::DropDownList: {
      auto* cb = new DropDownList(parent, [&dialog, id] { Command(dialog, id, CBN_DROPDOWN); });
      cb->setEditable(false);
      cb->setMaxVisibleItems(std::max(1, dialog.DluToPixelY(c.h - 12) / std::max(1, dialog.BaseUnitY())));
      QObject::connect(cb, &QComboBox::activated, cb, [&dialog, id] { Command(dialog, id, CBN_SELCHANGE); });
      return cb;
    }
    case ControlKind::ListView: {
      auto* t = new QTreeWidget(parent);
      t->setRootIsDecorated(false);
      t->setUniformRowHeights(true);
      t->setItemsExpandable(false);
      t->setAllColumnsShowFocus(true);
      t->setSelectionMode((c.style & res::kSingleSelection) ? QAbstractItemView::SingleSelection
                                                             : QAbstractItemView::ExtendedSelection);
      t->setColumnCount(0);
      t->header()->setStretchLastSection(false);
      t->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      t->viewport()->installEventFilter(new ListViewClicks(dialog, id, t));
      return t;
    }
    case ControlKind::GroupBox: {
      auto* g = new QGroupBox(text, parent);
      g->setFlat(false);
      return g;
    }
    case ControlKind::Timeline:
      return CreateTimelineWidget(parent);
    case ControlKind::Icon: {
      auto* l = new QLabel(parent);
      const QIcon icon = LoadIcon(std::atoi(c.text));
      l->setPixmap(icon.pixmap(32, 32));
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return l;
    }
  }
  return nullptr;
}

// Fields take their name for assistive technologies from the label that a
// sighted user reads as theirs: the one just above (left edges within 4
// dialog units, at most 6 between) or just to the left on the same line (at
// most 8 between), the nearer of them. A label of punctuation alone (":")
// names nothing, nor does a unit just after a field ("[12] 時 [30] 分").
bool IsField(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::DropDownList || kind == ControlKind::ListBox ||
         kind == ControlKind::ListView;
}

bool NamesSomething(const ControlTemplate& c) {
  if (c.kind != ControlKind::Label || (c.style & res::kSunken)) return false;
  for (const char* p = c.text; *p != '\0'; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (b >= 0x80 || std::isalnum(b)) return true;
  }
  return false;
}

bool OnSameLine(const ControlTemplate& a, const ControlTemplate& b) { return a.y < b.y + b.h && a.y + a.h > b.y; }

bool IsUnitOfAField(const res::DialogTemplate& tpl, const ControlTemplate& label) {
  return std::any_of(tpl.controls.begin(), tpl.controls.end(), [&](const ControlTemplate& f) {
    const int gap = label.x - (f.x + f.w);
    return IsField(f.kind) && OnSameLine(f, label) && gap >= -2 && gap <= 4;
  });
}

// The labels that may name a field, found once for the template.
std::vector<const ControlTemplate*> NamingLabels(const res::DialogTemplate& tpl) {
  std::vector<const ControlTemplate*> labels;
  for (const ControlTemplate& l : tpl.controls) {
    if (NamesSomething(l) && !IsUnitOfAField(tpl, l)) labels.push_back(&l);
  }
  return labels;
}

const ControlTemplate* NamingLabel(const std::vector<const ControlTemplate*>& labels, const ControlTemplate& field) {
  const ControlTemplate* best = nullptr;
  int bestGap = 0;
  for (const ControlTemplate* candidate : labels) {
    const ControlTemplate& l = *candidate;
    int gap;
    const int below = field.y - (l.y + l.h);
    const int beside = field.x - (l.x + l.w);
    if (std::abs(l.x - field.x) <= 4 && below >= -1 && below <= 6) {
      gap = std::max(below, 0);
    } else if (OnSameLine(l, field) && beside >= -2 && beside <= 8) {
      gap = std::max(beside, 0);
    } else {
      continue;
    }
    if (best == nullptr || gap < bestGap) best = &l, bestGap = gap;
  }
  return best;
}

bool IsTabStop(const ControlTemplate& c) {
  return c.id != res::kNoId && c.kind != ControlKind::Label && c.kind != ControlKind::GroupBox &&
         c.kind != ControlKind::Icon && c.kind != ControlKind::Timeline;
}

}  // namespace

void BuildControls(Dialog& dialog, const res::DialogTemplate& tpl, QWidget* parent,
                   std::map<int, QWidget*>& controls) {
  const std::vector<const ControlTemplate*> namers = NamingLabels(tpl);
  std::vector<QWidget*> groups;
  QWidget* previousTabStop = nullptr;
  for (const ControlTemplate& c : tpl.controls) {
    QWidget* w = Create(dialog, c, parent);
    if (!w) continue;
    int height = dialog.DluToPixelY(c.h);
    if (c.kind == ControlKind::DropDownList) height = dialog.DluToPixelY(12);  // h is the open list's height
    // A plain label is as tall as a line of its font, so that descenders are not cut.
    if (c.kind == ControlKind::Label && !(c.style & res::kSunken)) {
      height = std::max(height, w->fontMetrics().height());
    }
    w->setGeometry(dialog.DluToPixelX(c.x), dialog.DluToPixelY(c.y), dialog.DluToPixelX(c.w), height);
    if (c.kind == ControlKind::Icon) w->resize(32, 32);
    if (c.id != res::kNoId) controls[c.id] = w;
    if (c.kind == ControlKind::GroupBox) groups.push_back(w);
    if (IsField(c.kind)) {
      if (const ControlTemplate* label = NamingLabel(namers, c)) w->setAccessibleName(text::TrQ(label->text));
    }
    if (IsTabStop(c)) {
      w->setFocusPolicy(Qt::StrongFocus);
      if (previousTabStop) QWidget::setTabOrder(previousTabStop, w);
      previousTabStop = w;
    } else {
      w->setFocusPolicy(Qt::NoFocus);
    }
  }
  // Group boxes are frames drawn behind the controls they surround.
  for (QWidget* g : groups) g->lower();
}

void FocusFirstTabStop(const res::DialogTemplate& tpl, const std::map<int, QWidget*>& controls) {
  for (const ControlTemplate& c : tpl.controls) {
    if (!IsTabStop(c)) continue;
    auto it = controls.find(c.id);
    if (it != controls.end() && it->second->isEnabled()) {
      it->second->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

}  // namespace platform
