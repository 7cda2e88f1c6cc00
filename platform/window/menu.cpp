#include "platform/menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "platform/i18n/qt_translations.h"
#include "platform/text.h"
#include "platform/window.h"
#include "res/menu_template.h"

namespace platform {
namespace {

constexpr const char* kCommandId = "tavekCommandId";

void Fill(QMenu* menu, const std::vector<res::MenuItemTemplate>& items) {
  for (const res::MenuItemTemplate& item : items) {
    if (item.text == nullptr) {
      menu->addSeparator();
    } else if (!item.submenu.empty()) {
      QMenu* sub = menu->addMenu(text::TrQ(item.text));
      Fill(sub, item.submenu);
    } else {
      QAction* action = menu->addAction(text::TrQ(item.text));
      action->setProperty(kCommandId, item.id);
    }
  }
}

bool Remove(QMenu* menu, UINT id) {
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu()) {
      if (Remove(sub, id)) return true;
    } else if (action->property(kCommandId).isValid() && action->property(kCommandId).toUInt() == id) {
      menu->removeAction(action);
      delete action;
      return true;
    }
  }
  return false;
}

void Texts(const QMenu* menu, std::vector<std::string>& out) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      out.push_back("-");
    } else if (QMenu* sub = action->menu()) {
      out.push_back(text::FromQString(action->text()) + "[");
      Texts(sub, out);
      out.push_back("]");
    } else {
      out.push_back(text::FromQString(action->text()));
    }
  }
}

}  // namespace

struct PopupMenu::Impl {
  QMenu menu;
};

PopupMenu::PopupMenu(int menuId) : d_(std::make_unique<Impl>()) { Fill(&d_->menu, res::PopupMenuById(menuId)); }

PopupMenu::~PopupMenu() = default;

bool PopupMenu::RemoveMenu(UINT commandId) { return Remove(&d_->menu, commandId); }

std::vector<std::string> PopupMenu::ItemTexts() const {
  std::vector<std::string> out;
  Texts(&d_->menu, out);
  return out;
}

void PopupMenu::TrackPopupMenu(POINT at, Window& owner) {
  QAction* chosen = d_->menu.exec(QPoint(at.x, at.y));
  if (chosen != nullptr && chosen->property(kCommandId).isValid()) {
    owner.PostMessage(WM_COMMAND, MAKEWPARAM(chosen->property(kCommandId).toUInt(), 0), 0);
  }
}

POINT GetCursorPos() {
  const QPoint p = QCursor::pos();
  return POINT{p.x(), p.y()};
}

}  // namespace platform
