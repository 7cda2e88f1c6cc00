#include "platform/text_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/text.h"
#include "platform/translate.h"
#include "platform/window/dialog_font.h"
#include "platform/window/resources.h"

namespace platform {
namespace {

QString Shown(std::string_view text) {
  QString s = text::ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string Read(QString s) {
  s.replace(QChar::ParagraphSeparator, QChar('\n'));
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text::FromQString(s);
}

bool AtEnd(const QPlainTextEdit* edit) {
  const QScrollBar* bar = edit->verticalScrollBar();
  return bar->value() >= bar->maximum();
}

void ScrollToEnd(QPlainTextEdit* edit) { edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum()); }

}  // namespace

struct TextWindow::Impl {
  QPointer<QWidget> window;
  QPlainTextEdit* edit = nullptr;
};

TextWindow::TextWindow(std::string_view title, int width, int height) : d_(std::make_unique<Impl>()) {
  InitResources();
  auto* w = new QWidget(nullptr, Qt::Window);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setWindowTitle(text::ToQString(title));
  w->setWindowIcon(LoadIcon(128));
  w->setFont(DialogFont("ＭＳ Ｐゴシック", 10));
  auto* edit = new QPlainTextEdit(w);
  edit->setReadOnly(true);
  edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* copy = new QPushButton(text::ToQString(text::Tr("全てｺﾋﾟｰ")), w);
  auto* close = new QPushButton(text::ToQString(text::Tr("閉じる")), w);
  close->setDefault(true);
  QObject::connect(copy, &QPushButton::clicked, w, [this] { CopyAll(); });
  QObject::connect(close, &QPushButton::clicked, w, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(copy);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(edit, 1);
  layout->addLayout(buttons);
  w->resize(width, height);
  d_->window = w;
  d_->edit = edit;
}

TextWindow::~TextWindow() { delete d_->window.data(); }

void TextWindow::Show() {
  if (!d_->window) return;
  d_->window->show();
  d_->window->raise();
  d_->window->activateWindow();
  ScrollToEnd(d_->edit);
}

bool TextWindow::IsVisible() const { return d_->window && d_->window->isVisible(); }

void TextWindow::Close() {
  if (d_->window) d_->window->close();
}

void TextWindow::SetText(std::string_view text) {
  d_->edit->setPlainText(Shown(text));
  ScrollToEnd(d_->edit);
}

void TextWindow::AppendText(std::string_view text) {
  const bool follow = AtEnd(d_->edit);
  QTextCursor cursor(d_->edit->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Shown(text));
  if (follow) ScrollToEnd(d_->edit);
}

std::string TextWindow::Text() const { return Read(d_->edit->toPlainText()); }

std::string TextWindow::SelectedText() const { return Read(d_->edit->textCursor().selectedText()); }

void TextWindow::CopyAll() {
  d_->edit->selectAll();
  d_->edit->copy();
}

int TextWindow::Width() const { return d_->window->width(); }
int TextWindow::Height() const { return d_->window->height(); }
void TextWindow::Resize(int width, int height) { d_->window->resize(width, height); }
bool TextWindow::ShowsEnd() const { return AtEnd(d_->edit); }

bool TextWindow::SaveScreenshot(const std::string& pngPath) const {
  return d_->window->grab().save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace platform
