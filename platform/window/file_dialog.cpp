#include "platform/file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/files.h"
#include "platform/i18n/qt_translations.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/window/file_filter.h"
#include "platform/window/modal_owner.h"

namespace platform {
namespace {

// Qt's form of a filter entry is "Description (pattern pattern)"; with
// HideNameFilterDetails only the description is shown.
QStringList QtNameFilters(std::string_view filter) {
  QStringList filters;
  for (const FileFilter& entry : ParseFileFilter(filter)) {
    QStringList patterns;
    for (const std::string& p : entry.patterns) patterns << text::ToQString(p);
    filters << text::ToQString(entry.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

QString FromNative(const std::string& native) { return QFile::decodeName(QByteArray::fromStdString(native)); }

}  // namespace

FileDialog::FileDialog(std::string_view defaultExt, std::string_view fileName, std::string_view filter)
    : defaultExt_(defaultExt), fileName_(fileName), filter_(filter) {}

int FileDialog::DoModal() {
  QFileDialog dlg(nullptr, text::TrQ("ファイルを開く"));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setOption(QFileDialog::HideNameFilterDetails);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setViewMode(QFileDialog::List);  // names only, as an open dialog shows them first
  dlg.setLabelText(QFileDialog::LookIn, text::TrQ("ファイルの場所:"));
  dlg.setLabelText(QFileDialog::FileName, text::TrQ("ファイル名:"));
  dlg.setLabelText(QFileDialog::FileType, text::TrQ("ファイルの種類:"));
  dlg.setLabelText(QFileDialog::Accept, text::TrQ("開く"));
  dlg.setLabelText(QFileDialog::Reject, text::TrQ("キャンセル"));
  const QStringList filters = QtNameFilters(filter_);
  if (!filters.isEmpty()) dlg.setNameFilters(filters);
  // Without QDir::CaseSensitive the list matches the patterns without regard to case.
  dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
  dlg.setDefaultSuffix(text::ToQString(defaultExt_));

  const std::string initialNative = files::NativePath(fileName_);
  const QFileInfo initial(FromNative(initialNative));
  const bool hasFolder = initialNative.find('/') != std::string::npos;
  if (hasFolder && initial.absoluteDir().exists()) {
    dlg.setDirectory(initial.absoluteDir());
  } else {
    dlg.setDirectory(QDir::current());
  }
  if (!fileName_.empty()) dlg.selectFile(initial.fileName());

  MakeModalToOwner(&dlg);
  if (dlg.exec() != QDialog::Accepted) return IDCANCEL;
  const QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty()) return IDCANCEL;

  const QFileInfo file(chosen.first());
  path_ = text::FromQString(file.absoluteFilePath());
  files::SetCurrentDirectoryNative(QFile::encodeName(file.absolutePath()).toStdString());
  return IDOK;
}

}  // namespace platform
