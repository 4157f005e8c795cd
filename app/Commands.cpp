/*
 * Joins the command groups into one table and provides the argument checks they share. The checks
 * run while a script is parsed and need no engine: they test syntax, then look up component types
 * and field paths in the registered type information. Each returns nullopt when the argument fits,
 * or the reason as text, and stops at the first problem.
 */
#include "app/Commands.h"

#include <vector>

#include "app/ObjectPath.h"
#include "app/ScriptValue.h"
#include "platform/base/Log.h"

namespace app {

std::span<const Command> allCommands() {
    // Built once, on the first call, and never changed afterwards, so the returned span stays
    // valid. Groups keep the order of this list.
    static const std::vector<Command> table = [] {
        std::vector<Command> all;
        for (auto group : {coreCommands(), uiCommands(), driveCommands(), adCommands(), replayCommands()})
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return table;
}

namespace check {

std::optional<std::string> count(Args args, size_t min, size_t max, std::string_view usage) {
    // With min and max 2 and usage "FORMAT N", a single argument gives "expected FORMAT N".
    if (args.size() < min || args.size() > max)
        return sd::cat("expected ", usage.empty() ? "no arguments" : usage);
    return std::nullopt;
}

std::optional<std::string> integer(const Token& t, std::string_view what) {
    // Quotes mark text, so "5" in quotes is refused although its characters would parse as a
    // number.
    if (t.quoted || !parseInt(t.text))
        return sd::cat(what, " must be a whole number, not \"", t.text, "\"");
    return std::nullopt;
}

std::optional<std::string> number(const Token& t, std::string_view what) {
    if (t.quoted || !parseNumber(t.text))
        return sd::cat(what, " must be a number, not \"", t.text, "\"");
    return std::nullopt;
}

std::optional<std::string> oneOf(const Token& t, std::initializer_list<std::string_view> words,
                                 std::string_view what) {
    for (auto w : words)
        if (!t.quoted && t.text == w) return std::nullopt;
    // Reached when no word matched; joins the choices with '|' for the message, as in "on|off".
    std::string list;
    for (auto w : words) {
        if (!list.empty()) list += '|';
        list += w;
    }
    return sd::cat(what, " must be ", list, ", not \"", t.text, "\"");
}

namespace {
std::optional<std::string> knownType(std::string_view name) {
    if (!sd::TypeInfo::byName(name)) return sd::cat("unknown component type \"", name, "\"");
    return std::nullopt;
}
}  // namespace

std::optional<std::string> path(const Token& t) {
    ObjectPath p;
    if (auto err = parseObjectPath(t.text, p)) return err;
    if (!p.rootType.empty()) {
        // The type must be known before the field check, which dereferences the result of
        // byName().
        if (auto err = knownType(p.rootType)) return err;
        if (p.field)
            if (auto err = checkHandleFieldPath(*sd::TypeInfo::byName(p.rootType), *p.field))
                return err;
    }
    return std::nullopt;
}

std::optional<std::string> target(const Token& t) {
    Target target;
    if (auto err = parseTarget(t.text, target)) return err;
    if (!target.path.rootType.empty()) {
        if (auto err = knownType(target.path.rootType)) return err;
        if (target.path.field)
            if (auto err = checkHandleFieldPath(*sd::TypeInfo::byName(target.path.rootType),
                                                *target.path.field))
                return err;
    }
    if (!target.typeName.empty())
        if (auto err = knownType(target.typeName)) return err;
    return std::nullopt;
}

std::optional<std::string> field(const Token& targetToken, const Token& fieldToken) {
    if (auto err = target(targetToken)) return err;
    FieldPath f;
    if (auto err = parseFieldPath(fieldToken.text, f)) return err;
    Target t;
    // The result is ignored because target() has already parsed this same text without error.
    parseTarget(targetToken.text, t);
    // When the type cannot be told from the text alone, the field path is checked for syntax only.
    if (const sd::TypeInfo* type = staticTargetType(t))
        if (auto err = checkFieldPath(*type, f)) return err;
    return std::nullopt;
}

std::optional<std::string> value(const Token& t) {
    ScriptValue v = parseValue(t);
    // A plain word may be a path and passes. One that starts like a number, tuple or colour but
    // was still read as a word, such as 12abc, is taken for a mistyped value and refused.
    if (v.kind == ScriptValue::Kind::Word && !t.text.empty() &&
        (t.text[0] == '(' || t.text[0] == '-' || t.text.starts_with("RGBA(") ||
         (t.text[0] >= '0' && t.text[0] <= '9')))
        return sd::cat("\"", t.text,
                       "\" is not a value: write a number, true/false, none, \"text\", (x,y,z), "
                       "RGBA(r,g,b,a) or a path");
    return std::nullopt;
}

}  // namespace check

}  // namespace app
