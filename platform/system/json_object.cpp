/*
 * Flattens the top level of a JSON object into a map from member name to text, for callers that
 * need no nesting or types.
 */
#include "platform/json_object.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace platform {

std::optional<std::map<std::string, std::string>> ParseJsonObject(std::string_view text) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  std::map<std::string, std::string> members;
  const QJsonObject object = document.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QJsonValue value = it.value();
    std::string out;
    if (value.isString()) {
      out = value.toString().toStdString();
    } else if (value.isDouble()) {
      const double number = value.toDouble();
      // 3.0 becomes "3" and 0.5 becomes "0.500000", as to_string writes six decimals. The bound
      // keeps the cast within the range of long long.
      out = number == std::floor(number) && std::fabs(number) < 1e15 ? std::to_string(static_cast<long long>(number))
                                                                     : std::to_string(number);
    } else if (value.isBool()) {
      out = value.toBool() ? "true" : "false";
    } else {
      // Null, arrays and nested objects are left out, so the caller sees them as absent.
      continue;
    }
    members[it.key().toStdString()] = out;
  }
  return members;
}

}  // namespace platform
