#include "platform/window/modal_owner.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {
namespace {
std::vector<QWidget*>& Owners() {
  static std::vector<QWidget*> owners;
  return owners;
}
}  // namespace

QWidget* ModalOwner() { return Owners().empty() ? nullptr : Owners().back(); }

void MakeModalToOwner(QWidget* w) {
  if (QWidget* owner = ModalOwner(); owner != nullptr && owner != w) {
    w->setParent(owner, w->windowFlags() | Qt::Dialog);
    w->setWindowModality(Qt::WindowModal);
  } else {
    w->setWindowModality(Qt::ApplicationModal);
  }
}

void PushModalOwner(QWidget* w) { Owners().push_back(w); }

void PopModalOwner(QWidget* w) {
  auto& owners = Owners();
  owners.erase(std::remove(owners.begin(), owners.end(), w), owners.end());
}

}  // namespace platform
