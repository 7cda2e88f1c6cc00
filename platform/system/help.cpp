#include "platform/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/message_box.h"
#include "platform/text.h"

namespace platform {

std::vector<std::string> ManualCandidates(const std::string& exeDir) {
  std::vector<std::string> places;
  for (const char* relative : {"/manual/tavek.html", "/../share/tavek/manual/tavek.html"}) {
    const QString path = QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(exeDir + relative)));
    places.push_back(QFile::encodeName(path).toStdString());
  }
  return places;
}

bool OpenHelp(const std::string& exeDir) {
  const std::vector<std::string> places = ManualCandidates(exeDir);
  for (const std::string& place : places) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(place));
    if (QFileInfo(path).isFile()) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(path));
      return true;
    }
  }
  std::string message = text::Sjis("ヘルプファイルが見つかりません。次の場所を探しました:\n");
  for (const std::string& place : places) {
    message += '\n';
    message += text::FromUtf8(place);
  }
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  return false;
}

void OpenHelp() { OpenHelp(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()); }

}  // namespace platform
