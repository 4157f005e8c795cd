/*
 * Turns script words into typed values, fits them to the field they are meant for, and compares
 * what the game holds with what a script expects. parseValue picks a kind from the spelling alone
 * and keeps the text beside it. toFieldValue can then read that text again once the target's
 * current value is known, as an object path or as plain text. valueMatches compares two finished
 * values and does not parse words, so an expected value has to be fitted first. Failures come back
 * as empty optionals or false, with a reason in the error string where a path was involved.
 */
#include "app/ScriptValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/ObjectPath.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace app {

// The 12-character cap means the sum cannot overflow long long, so the range test at the end sees
// the exact value. Input refused here may still be a number to parseValue: 2147483648 is one above
// the int range and becomes a Float.
std::optional<int> parseInt(std::string_view s) {
    if (s.empty() || s.size() > 12) return std::nullopt;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    if (s[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<double> parseNumber(std::string_view s) {
    if (s.empty() || s.size() > 64) return std::nullopt;
    // Only plain decimal notation: no hex, inf or nan, which strtod would take.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise.
    std::string text(s);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // The end test refuses words that pass the character filter but are not one number, such as
    // `1-2`, `1e` or a lone `.`. errno is cleared beforehand because strtod sets it on a range
    // error but never resets it; 1e999 is refused this way.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The tolerance is absolute, not scaled to the values. From 1024 up, neighbouring floats lie about
// 0.00012 apart, so two floats of that size match only when they are equal.
bool approxEqual(double a, double b) { return std::fabs(a - b) <= kTolerance; }

namespace {

// "(1,2,3)" or "(1, 2)" -> the numbers; nullopt unless every part is a number.
std::optional<std::vector<float>> parseTuple(std::string_view s) {
    if (s.size() < 3 || s.front() != '(' || s.back() != ')') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::vector<float> out;
    while (true) {
        // Each pass takes the text up to the next comma; `1, 2` gives `1`, then ` 2`, trimmed to
        // `2`. A doubled or trailing comma leaves an empty part, which parseNumber refuses. The
        // number of parts is left to the callers to check.
        size_t comma = s.find(',');
        std::string_view part = s.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        auto n = parseNumber(part);
        if (!n) return std::nullopt;
        out.push_back(static_cast<float>(*n));
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return out;
}

// "RGBA(r,g,b[,a])" -> the components.
std::optional<std::vector<float>> colourTuple(std::string_view s) {
    if (!s.starts_with("RGBA(")) return std::nullopt;
    // Cutting four characters keeps the opening bracket, which parseTuple requires.
    auto n = parseTuple(s.substr(4));
    if (!n || (n->size() != 3 && n->size() != 4)) return std::nullopt;
    return n;
}

// Reduces a handle to its game object, so a handle to a component and one to its owner compare
// equal. An empty handle gives null, since dynamic_cast passes null through.
sd::GameObject* objectOf(const sd::RefBase& r) {
    sd::Object* o = r.object();
    if (auto* c = dynamic_cast<sd::Component*>(o)) return &c->gameObject();
    return dynamic_cast<sd::GameObject*>(o);
}

}  // namespace

ScriptValue parseValue(const Token& t) {
    ScriptValue v;
    v.text = t.text;
    if (t.quoted) {
        v.kind = ScriptValue::Kind::String;
        v.value = t.text;
        return v;
    }
    // The order decides the kind. Int comes before Float because parseNumber would accept `7` too.
    // Whatever fits no form, such as `(1,2,3,4)` or `RGBA(1,2)`, ends as a Word and is not an
    // error here.
    if (t.text == "none") {
        v.kind = ScriptValue::Kind::None;
    } else if (t.text == "true" || t.text == "false") {
        v.kind = ScriptValue::Kind::Bool;
        v.value = t.text == "true";
    } else if (auto i = parseInt(t.text)) {
        v.kind = ScriptValue::Kind::Int;
        v.value = *i;
    } else if (auto f = parseNumber(t.text)) {
        v.kind = ScriptValue::Kind::Float;
        v.value = static_cast<float>(*f);
    } else if (auto rgba = colourTuple(t.text); rgba) {
        auto& n = *rgba;
        v.kind = ScriptValue::Kind::Color;
        // Three components give an alpha of 1.
        v.value = sd::Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
    } else if (auto tuple = parseTuple(t.text);
               tuple && (tuple->size() == 2 || tuple->size() == 3)) {
        auto& n = *tuple;
        if (n.size() == 3) {
            v.kind = ScriptValue::Kind::Vec3;
            v.value = sd::Vec3{n[0], n[1], n[2]};
        } else {
            v.kind = ScriptValue::Kind::Vec2;
            v.value = sd::Vec2{n[0], n[1]};
        }
    } else {
        v.kind = ScriptValue::Kind::Word;
        v.value = t.text;
    }
    return v;
}

std::optional<sd::Value> toFieldValue(sd::Engine& engine, const ScriptValue& v,
                                      const sd::Value& hint, std::string& error) {
    if (std::holds_alternative<sd::RefBase>(hint)) {
        if (v.kind == ScriptValue::Kind::None) return sd::Value{};
        // Quoted strings are accepted as well as bare words, so a path containing spaces can be
        // written.
        if (v.kind != ScriptValue::Kind::Word && v.kind != ScriptValue::Kind::String) {
            error = sd::cat("a reference takes an object path or none, not ", v.text);
            return std::nullopt;
        }
        ObjectPath path;
        if (auto err = parseObjectPath(v.text, path)) {
            error = *err;
            return std::nullopt;
        }
        sd::GameObject* g = resolveObject(engine, path, error);
        if (!g) return std::nullopt;
        return sd::Value{sd::RefBase(g->id())};
    }
    // Where the field holds text, a bare word is that text, even one that reads as a number.
    if (std::holds_alternative<std::string>(hint) && v.kind != ScriptValue::Kind::None)
        return sd::Value{v.text};
    // The literal passes on without conversion: an int meant for a float field is still an int
    // here, and valueMatches allows for that.
    return v.value;
}

// The found value's type chooses the rule, so the arguments are not interchangeable: a found true
// matches an expected 1, but a found 1 does not match an expected true.
bool valueMatches(const sd::Value& found, const sd::Value& expected) {
    if (auto* r = std::get_if<sd::RefBase>(&found)) {
        if (std::holds_alternative<std::monostate>(expected)) return r->object() == nullptr;
        auto* e = std::get_if<sd::RefBase>(&expected);
        // Two handles that both lead to no object do not match; emptiness is expected with `none`.
        return e && objectOf(*r) != nullptr && objectOf(*r) == objectOf(*e);
    }
    if (std::holds_alternative<std::monostate>(found))
        return std::holds_alternative<std::monostate>(expected);
    if (auto* b = std::get_if<bool>(&found)) {
        if (auto* eb = std::get_if<bool>(&expected)) return *b == *eb;
        if (auto* ei = std::get_if<int>(&expected))
            return (*ei == 0 || *ei == 1) && *b == (*ei == 1);
        return false;
    }
    auto number = [](const sd::Value& v) -> std::optional<double> {
        if (auto* i = std::get_if<int>(&v)) return *i;
        if (auto* f = std::get_if<float>(&v)) return *f;
        return std::nullopt;
    };
    if (auto* i = std::get_if<int>(&found)) {
        // Two ints compare exactly; the tolerance enters only when one side is a float, so a found
        // 3 matches an expected 3.00005.
        if (auto* ei = std::get_if<int>(&expected)) return *i == *ei;
        auto e = number(expected);
        return e && approxEqual(*i, *e);
    }
    if (auto* f = std::get_if<float>(&found)) {
        auto e = number(expected);
        return e && approxEqual(*f, *e);
    }
    if (auto* s = std::get_if<std::string>(&found)) {
        auto* e = std::get_if<std::string>(&expected);
        return e && *s == *e;
    }
    if (auto* p = std::get_if<sd::Vec3>(&found)) {
        auto* e = std::get_if<sd::Vec3>(&expected);
        return e && approxEqual(p->x, e->x) && approxEqual(p->y, e->y) && approxEqual(p->z, e->z);
    }
    if (auto* p = std::get_if<sd::Vec2>(&found)) {
        auto* e = std::get_if<sd::Vec2>(&expected);
        return e && approxEqual(p->x, e->x) && approxEqual(p->y, e->y);
    }
    if (auto* c = std::get_if<sd::Color>(&found)) {
        auto* e = std::get_if<sd::Color>(&expected);
        return e && approxEqual(c->r, e->r) && approxEqual(c->g, e->g) && approxEqual(c->b, e->b) &&
               approxEqual(c->a, e->a);
    }
    return false;
}

std::string withArticle(const std::string& typeName) {
    bool vowel =
        !typeName.empty() && std::string_view("aeiou").find(typeName[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + typeName;
}

std::string describe(const sd::Value& v) { return sd::toString(v); }

}  // namespace app
