// JSON documents read into a plain tree (Qt's parser), and strings written as
// JSON literals, for the web APIs the program talks to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::json {

struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;                                 // UTF-8
  std::vector<Value> items;                           // an array's
  // An object's members, in order: names[i] is the name of values[i].
  std::vector<std::string> names;
  std::vector<Value> values;

  // An object's member, or nullptr (also when this is no object).
  const Value* Get(std::string_view name) const;
  // The member's text when it is a string, else empty.
  std::string Text(std::string_view name) const;
};

// The document of text (UTF-8); nullopt when it is no JSON.
std::optional<Value> Parse(std::string_view text);

// text (UTF-8) as a JSON string literal, quotes included.
std::string Quote(std::string_view text);

}  // namespace platform::json
