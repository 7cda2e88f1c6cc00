/*
 * Reads JSON text into a tree of plain Values and quotes strings for JSON output, leaving the
 * parsing and escaping to Qt. Parse passes the top object or array to FromQt, which copies it
 * level by level by calling itself. An object's members lie in two parallel lists that the lookups
 * search by name.
 */
#include "platform/json.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace platform::json {
namespace {

Value FromQt(const QJsonValue& v) {
  Value out;
  switch (v.type()) {
    case QJsonValue::Bool:
      out.type = Value::Type::Bool;
      out.boolean = v.toBool();
      break;
    case QJsonValue::Double:
      out.type = Value::Type::Number;
      out.number = v.toDouble();
      break;
    case QJsonValue::String:
      out.type = Value::Type::String;
      out.string = v.toString().toStdString();
      break;
    case QJsonValue::Array:
      out.type = Value::Type::Array;
      for (const QJsonValue& item : v.toArray()) out.items.push_back(FromQt(item));
      break;
    case QJsonValue::Object: {
      out.type = Value::Type::Object;
      const QJsonObject object = v.toObject();
      for (auto it = object.begin(); it != object.end(); ++it) {
        // Both lists grow together, so a name and its value share one index, as Get expects.
        out.names.push_back(it.key().toStdString());
        out.values.push_back(FromQt(it.value()));
      }
      break;
    }
    // Null lands here and keeps the type a new Value starts with.
    default:
      break;
  }
  return out;
}

}  // namespace

// The pointer leads into this Value's own list, so it must not be used after the Value is changed
// or destroyed.
const Value* Value::Get(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return &values[i];
  }
  return nullptr;
}

// A missing member and one that is not a string both give an empty string; Get tells them apart.
std::string Value::Text(std::string_view name) const {
  const Value* v = Get(name);
  return v != nullptr && v->type == Type::String ? v->string : std::string();
}

std::optional<Value> Parse(std::string_view text) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
  if (error.error != QJsonParseError::NoError) return std::nullopt;
  if (document.isObject()) return FromQt(document.object());
  if (document.isArray()) return FromQt(document.array());
  return std::nullopt;
}

std::string Quote(std::string_view text) {
  // The text is wrapped in an array because QJsonDocument holds an array or object at the top. For
  // a, the compact form ["a"] has 5 bytes, and the middle 3 are the result.
  const QJsonArray array{QJsonValue(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))};
  const QByteArray written = QJsonDocument(array).toJson(QJsonDocument::Compact);
  return written.mid(1, written.size() - 2).toStdString();  // without the array's brackets
}

}  // namespace platform::json
