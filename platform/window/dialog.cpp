#include "platform/dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <map>

#include "platform/text.h"
#include "platform/i18n/qt_translations.h"
#include "platform/window/dialog_builder.h"
#include "platform/window/dialog_font.h"
#include "platform/window/dialog_widget.h"
#include "platform/window/modal_owner.h"
#include "platform/window/raise.h"
#include "platform/window/resources.h"
#include "res/dialog_template.h"
#include "res/resources.h"

namespace platform {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = (denominator < 0 ? -denominator : denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const long long magnitude = (product < 0 ? -product : product) + half;
  const long long q = magnitude / (denominator < 0 ? -denominator : denominator);
  return static_cast<int>(negative ? -q : q);
}

struct Dialog::Impl {
  explicit Impl(const res::DialogTemplate& t) : tpl(t) {}
  const res::DialogTemplate& tpl;
  QPointer<DialogWidget> widget;
  std::map<int, QWidget*> controls;
  BaseUnits base{0, 0};
  QEventLoop* loop = nullptr;
  bool ended = false;
  bool shownByProgram = false;
  bool mainWindow = false;
  int result = IDCANCEL;
};

Dialog::Dialog(int templateId) : Dialog(res::DialogTemplateById(templateId)) {}

Dialog::Dialog(const res::DialogTemplate& tpl) : d_(std::make_unique<Impl>(tpl)) {}

Dialog::~Dialog() {
  // The derived object is gone by now: its message map must not run any more.
  SetMessageMap({});
  if (d_->widget) Destroy();
}

void Dialog::Build() {
  InitResources();
  if (d_->widget) Destroy();
  d_->controls.clear();
  d_->ended = false;
  d_->shownByProgram = false;
  d_->result = IDCANCEL;

  int defaultId = IDOK;
  for (const res::ControlTemplate& c : d_->tpl.controls) {
    if (c.kind == res::ControlKind::DefaultButton) defaultId = c.id;
  }
  auto* w = new DialogWidget([this](UINT m, WPARAM wp, LPARAM lp) { return SendMessage(m, wp, lp); }, defaultId);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  if (d_->tpl.style & res::kAppWindow) {
    // A normal top-level window: a dialog-type window would be transient for Qt's
    // hidden leader window, and many panels leave such windows out. Caption,
    // system menu and close box only.
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint);
  } else {
    w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  }
  w->setWindowTitle(text::TrQ(d_->tpl.caption));
  const QFont font = DialogFont(d_->tpl.fontName, d_->tpl.pointSize);
  w->setFont(font);
  d_->base = DialogBaseUnits(font, d_->tpl.fontName);
  if (d_->tpl.style & res::kFixedSize) {
    w->SetFixedClientWidth(DluToPixelX(d_->tpl.w));
    w->setFixedSize(DluToPixelX(d_->tpl.w), DluToPixelY(d_->tpl.h));
  } else {
    w->resize(DluToPixelX(d_->tpl.w), DluToPixelY(d_->tpl.h));
  }
  d_->widget = w;

  // A line edit lays out its (empty) text in the application's font before it
  // takes its dialog's; while the controls are made the application's font is
  // the dialog's, so that no second font engine is loaded for that layout.
  const QFont applicationFont = QApplication::font();
  const bool swapFont = applicationFont != font;
  if (swapFont) QApplication::setFont(font);
  BuildControls(*this, d_->tpl, w, d_->controls);
  if (swapFont) QApplication::setFont(applicationFont);
}

void Dialog::Destroy() {
  if (!d_->widget) return;
  SendMessage(WM_DESTROY, 0, 0);
  delete d_->widget.data();
  d_->widget = nullptr;
  d_->controls.clear();
}

int Dialog::DoModal() {
  Build();
  const bool setFocus = OnInitDialog();
  if (!d_->ended) {
    // The application's main window blocks nothing; any other dialog blocks the
    // dialog it was run from.
    if (!d_->mainWindow) MakeModalToOwner(d_->widget);
    if (!d_->shownByProgram) d_->widget->show();
    if (setFocus) FocusFirstTabStop(d_->tpl, d_->controls);
    QEventLoop loop;
    d_->loop = &loop;
    QWidget* self = d_->widget;
    PushModalOwner(self);
    loop.exec();
    PopModalOwner(self);
    d_->loop = nullptr;
  }
  const int result = d_->result;
  Destroy();
  return result;
}

void Dialog::Create() {
  Build();
  const bool setFocus = OnInitDialog();
  if (!d_->ended && !d_->shownByProgram) d_->widget->show();
  if (setFocus) FocusFirstTabStop(d_->tpl, d_->controls);
}

void Dialog::EndDialog(int result) {
  d_->result = result;
  d_->ended = true;
  if (d_->widget) d_->widget->hide();
  if (d_->loop) d_->loop->quit();
}

void Dialog::SetMainWindow() { d_->mainWindow = true; }

bool Dialog::IsCreated() const { return !d_->widget.isNull(); }
bool Dialog::IsModalRunning() const { return d_->loop != nullptr; }

bool Dialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  return true;
}

Control Dialog::GetDlgItem(int id) const {
  auto it = d_->controls.find(id);
  return Control(it == d_->controls.end() ? nullptr : it->second);
}

void Dialog::SetWindowText(std::string_view text) {
  if (d_->widget) d_->widget->setWindowTitle(text::ToQString(text));
}

std::string Dialog::GetWindowText() const {
  return d_->widget ? text::FromQString(d_->widget->windowTitle()) : std::string();
}

void Dialog::SetIcon(int iconId) {
  InitResources();
  if (d_->widget) d_->widget->setWindowIcon(LoadIcon(iconId));
}

RECT Dialog::GetWindowRect() const {
  RECT r;
  if (!d_->widget) return r;
  const QRect g = d_->widget->frameGeometry();
  r.left = g.x();
  r.top = g.y();
  r.right = g.x() + g.width();
  r.bottom = g.y() + g.height();
  return r;
}

bool Dialog::IsIconic() const { return d_->widget && d_->widget->isMinimized(); }
bool Dialog::IsWindowVisible() const { return d_->widget && d_->widget->isVisible(); }

void Dialog::ShowWindow(UINT showCmd) {
  if (!d_->widget) return;
  d_->shownByProgram = true;
  QWidget* w = d_->widget;
  switch (showCmd) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED:
      if (d_->tpl.style & res::kFixedSize) {
        w->showNormal();  // a window of a fixed size has no maximised state
      } else {
        w->showMaximized();
      }
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
  }
}

void Dialog::SetWindowPlacement(const WINDOWPLACEMENT& wp) {
  if (!d_->widget) return;
  const RECT& rc = wp.rcNormalPosition;
  if (rc.right > rc.left && rc.bottom > rc.top) {
    QRect outer(QPoint(rc.left, rc.top), QSize(rc.right - rc.left, rc.bottom - rc.top));
    // A rectangle entirely off every screen (a display that is gone) is brought
    // onto the primary screen, so the window can still be seen.
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
      if (screen->availableGeometry().intersects(outer)) visible = true;
    }
    if (!visible && QGuiApplication::primaryScreen()) {
      outer.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    }
    d_->widget->SetOuterRect(outer);
  }
  ShowWindow(wp.showCmd);
}

void Dialog::SetForegroundWindow() {
  if (!d_->widget) return;
  RaiseAndActivate(d_->widget);
}

int Dialog::DluToPixelX(int x) const { return MulDiv(x, d_->base.x, 4); }
int Dialog::DluToPixelY(int y) const { return MulDiv(y, d_->base.y, 8); }
int Dialog::BaseUnitX() const { return d_->base.x; }
int Dialog::BaseUnitY() const { return d_->base.y; }

bool Dialog::SaveScreenshot(const std::string& pngPath) const {
  if (!d_->widget) return false;
  return d_->widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

bool Dialog::OnInitDialog() {
  UpdateData(FALSE);
  return true;
}

void Dialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

LRESULT Dialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) {
      OnOK();
      return 0;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      OnCancel();
      return 0;
    }
  }
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return Window::DefWindowProc(message, wParam, lParam);
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
  Control c = dx.m_pDlg->GetDlgItem(id);
  if (dx.m_bSaveAndValidate) {
    value = c.GetText();
  } else if (c.GetText() != value) {
    c.SetText(value);
  }
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  Control c = dx.m_pDlg->GetDlgItem(id);
  if (dx.m_bSaveAndValidate) {
    value = c.GetCheck();
  } else {
    c.SetCheck(value);
  }
}

namespace {
void ExchangeSelectedString(DataExchange& dx, int id, std::string& value) {
  Control c = dx.m_pDlg->GetDlgItem(id);
  if (dx.m_bSaveAndValidate) {
    const int sel = c.GetCurSel();
    value = sel < 0 ? std::string() : c.GetItemText(sel);
  } else {
    c.SelectString(value);
  }
}
}  // namespace

void DDX_LBString(DataExchange& dx, int id, std::string& value) { ExchangeSelectedString(dx, id, value); }
void DDX_CBString(DataExchange& dx, int id, std::string& value) { ExchangeSelectedString(dx, id, value); }

}  // namespace platform
