#pragma once
// Values as scenario scripts write them: ints, floats, true/false, quoted strings, `none`,
// vectors `(x,y,z)` / `(x,y)`, colours `RGBA(r,g,b,a)`, and bare words (object paths, enum value
// names, plain text).
#include <optional>
#include <string>

#include "app/Script.h"
#include "platform/core/Reflect.h"

namespace sd {
class Engine;
}

namespace app {

inline constexpr float kTolerance = 1e-4f;  // floats compare within this

struct ScriptValue {
    enum class Kind { None, Bool, Int, Float, String, Word, Vec2, Vec3, Color };
    Kind kind = Kind::None;
    sd::Value value;   // the literal; a Word is carried as its text
    std::string text;  // the word as written (quotes removed)
};

ScriptValue parseValue(const Token& t);

// Strict number reading of a whole word (no trailing text).
std::optional<int> parseInt(std::string_view s);
std::optional<double> parseNumber(std::string_view s);

bool approxEqual(double a, double b);

// The value to give a field (or an operation argument) whose current value has the form of
// HINT: a word or quoted string becomes an object handle when the field holds one (the word is
// an object path), `none` empties it; where it holds text, any word is taken as written (`5` is
// "5"). Returns nullopt with ERROR when a path does not resolve.
std::optional<sd::Value> toFieldValue(sd::Engine& engine, const ScriptValue& v,
                                      const sd::Value& hint, std::string& error);

// Whether a found field value equals the expected one: numbers within kTolerance (an int
// expected of a float field is fine), true/false against bools (and 0/1), handles by the object
// they lead to (a component counts as its object), `none` against an empty handle.
bool valueMatches(const sd::Value& found, const sd::Value& expected);

// "an int", "a float": type names in messages.
std::string withArticle(const std::string& typeName);

// How a value reads in messages: strings quoted, handles as their object path.
std::string describe(const sd::Value& v);

}  // namespace app
