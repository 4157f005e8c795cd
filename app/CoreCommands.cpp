// Runner commands on the engine itself: booting and loading scenes, advancing time, the
// preference store, fields and operations by name, object state, the clock, dumps.
#include <algorithm>
#include <ostream>
#include <vector>

#include "app/Commands.h"
#include "app/ObjectPath.h"
#include "app/ScriptValue.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/audio/Audio.h"
#include "platform/look/QualitySettings.h"
#include "settings/QualityChoice.h"

namespace app {

namespace {

using std::optional;
using std::string;

// Long runs are fine; a typo of a few extra digits should not hang the test suite.
constexpr long kMaxFrames = 10'000'000;

std::string inQuotes(std::string_view s) { return sd::cat("\"", s, "\""); }

// The parser's result is dropped, so text that does not parse would go unnoticed here. Call this
// only on a word that check::path has accepted; targetOf and fieldOf depend in the same way on
// check::target and check::field.
ObjectPath pathOf(const Token& t) {
    ObjectPath p;
    parseObjectPath(t.text, p);  // checked while parsing
    return p;
}

Target targetOf(const Token& t) {
    Target tg;
    parseTarget(t.text, tg);
    return tg;
}

FieldPath fieldOf(const Token& t) {
    FieldPath f;
    parseFieldPath(t.text, f);
    return f;
}

// ---- boot, scene, frames, seconds ------------------------------------------------------------

Outcome runBoot(RunContext& ctx, Args) {
    sd::Engine& e = ctx.engine;
    // Scene 0 is loaded below without a further test, so an empty build list has to stop the
    // command before anything is destroyed.
    if (e.sceneCount() == 0) return Outcome::failure("the build list is empty");
    // A fresh start: what survived earlier loads goes too. Destruction applies at the end of a
    // frame, so one closing frame of the old world runs before the boot scene is built.
    std::vector<sd::GameObject*> survivors;
    // The roots are copied to a list of plain pointers first, so that destroying them does not
    // disturb the container being walked.
    for (auto& root : e.persistentScene().roots()) survivors.push_back(root.get());
    for (sd::GameObject* g : survivors) e.destroy(*g);
    // With no survivors there is nothing to flush, and the boot scene then starts without an extra
    // frame having passed.
    if (!survivors.empty()) e.frame();
    // Reset after the closing frame and before the load: a script that left the game paused at 0
    // would otherwise boot into a paused scene.
    e.time().timeScale = 1;
    settings::applyStoredQuality(e);  // as a launch does
    e.loadScene(0);
    return Outcome::pass();
}

optional<string> checkScene(Args a) { return check::count(a, 1, 1, "NAME"); }
Outcome runScene(RunContext& ctx, Args a) {
    // A negative index means the name is unknown. This is tested when the command runs because
    // checkScene gets only the words, not the engine that holds the build list.
    if (ctx.engine.buildIndexOf(a[0].text) < 0)
        return Outcome::failure(
            sd::cat("scene ", inQuotes(a[0].text), " is not in the build list"));
    ctx.engine.loadScene(a[0].text);
    return Outcome::pass();
}

// Check functions return nullopt when the words are acceptable and a message otherwise. The run
// functions rely on that: runFrames dereferences parseInt without testing it, so whatever is
// accepted here must parse there.
optional<string> checkFrames(Args a) {
    if (auto err = check::count(a, 1, 1, "N")) return err;
    if (auto err = check::integer(a[0], "N")) return err;
    int n = *parseInt(a[0].text);
    // Both ends are allowed: 0 runs no frames and 10000000 is the largest count, while 10000001 is
    // refused.
    if (n < 0 || n > kMaxFrames) return sd::cat("N must be between 0 and ", kMaxFrames);
    return std::nullopt;
}
Outcome runFrames(RunContext& ctx, Args a) {
    ctx.engine.runFrames(*parseInt(a[0].text));
    return Outcome::pass();
}

optional<string> checkSeconds(Args a) {
    if (auto err = check::count(a, 1, 1, "SECONDS")) return err;
    if (auto err = check::number(a[0], "SECONDS")) return err;
    double s = *parseNumber(a[0].text);
    // The frame limit is applied as if a second held 1000 frames, whatever the engine's real rate.
    // 10000 seconds gives exactly 10000000 and passes; 10001 gives 10001000 and is refused.
    if (s < 0 || s * 1000 > kMaxFrames)
        return sd::cat("SECONDS must be between 0 and ", kMaxFrames / 1000);
    return std::nullopt;
}
Outcome runSeconds(RunContext& ctx, Args a) {
    ctx.engine.runSeconds(*parseNumber(a[0].text));
    return Outcome::pass();
}

// ---- preferences -----------------------------------------------------------------------------

optional<string> checkPrefSet(Args a) {
    if (auto err = check::count(a, 3, 3, "int|float|string KEY VALUE")) return err;
    if (auto err = check::oneOf(a[0], {"int", "float", "string"}, "the type")) return err;
    // VALUE is checked against the type named in the first word, so `int KEY 2.5` is stopped here.
    // A string takes whatever the word holds and needs no check.
    if (a[0].text == "int") return check::integer(a[2], "VALUE");
    if (a[0].text == "float") return check::number(a[2], "VALUE");
    return std::nullopt;
}
Outcome runPrefSet(RunContext& ctx, Args a) {
    sd::PreferenceStore& p = ctx.engine.prefs();
    if (a[0].text == "int")
        p.setInt(a[1].text, *parseInt(a[2].text));
    else if (a[0].text == "float")
        p.setFloat(a[1].text, static_cast<float>(*parseNumber(a[2].text)));
    else
        p.setString(a[1].text, a[2].text);
    // The setters return nothing used here, so a failed save shows only through this flag. Ask
    // right after the write, before another one can replace the answer.
    if (p.lastWriteFailed())
        return Outcome::failure("the store could not save the value (see the log)");
    return Outcome::pass();
}

optional<string> checkPrefDelete(Args a) { return check::count(a, 1, 1, "KEY"); }
Outcome runPrefDelete(RunContext& ctx, Args a) {
    ctx.engine.prefs().deleteKey(a[0].text);
    return Outcome::pass();
}

// Shared by the commands that take no words, `boot` and `pref clear`.
optional<string> checkNone(Args a) { return check::count(a, 0, 0, ""); }
Outcome runPrefClear(RunContext& ctx, Args) {
    ctx.engine.prefs().deleteAll();
    return Outcome::pass();
}

// Gives a value with its stored type, such as `3 (int)` or `"3" (string)`, so a mismatch between
// two values that print alike is still readable. Both runExpectPref and the preference dump use
// this wording.
std::string describePref(const sd::PreferenceStore& p, std::string_view key) {
    switch (p.typeOf(key)) {
        case sd::PrefType::Int:
            return sd::cat(p.getInt(key), " (int)");
        case sd::PrefType::Float:
            return sd::cat(p.getFloat(key), " (float)");
        case sd::PrefType::String:
            return sd::cat(inQuotes(p.getString(key)), " (string)");
        // Leaves the switch for the shared return below; a key without a value reads as absent
        // rather than as the zero or empty text a getter might give.
        case sd::PrefType::None:
            break;
    }
    return "absent";
}

optional<string> checkExpectPref(Args a) { return check::count(a, 2, 2, "KEY VALUE|absent"); }
Outcome runExpectPref(RunContext& ctx, Args a) {
    const sd::PreferenceStore& p = ctx.engine.prefs();
    const std::string& key = a[0].text;
    const Token& want = a[1];
    std::string found = describePref(p, key);
    // Only the bare word asks for a missing key. Quoted, "absent" is ordinary text and goes on to
    // be compared with a stored string.
    if (!want.quoted && want.text == "absent")
        return p.hasKey(key) ? Outcome::mismatch("absent", found) : Outcome::pass();
    bool ok = false;
    switch (p.typeOf(key)) {
        case sd::PrefType::Int:
            // A quoted word never equals a number, so "3" does not match a stored int 3. If the
            // word is no whole number, parseInt gives nullopt, which compares unequal to every
            // int, and the result is a mismatch rather than an error.
            ok = !want.quoted && parseInt(want.text) == p.getInt(key);
            break;
        case sd::PrefType::Float: {
            // The preference is held as a float and the script's number is not: 0.1 read as a
            // double differs from 0.1f, so the two are compared approximately. A quoted or
            // unparsable word leaves n empty and fails.
            auto n = want.quoted ? std::nullopt : parseNumber(want.text);
            ok = n && approxEqual(*n, p.getFloat(key));
            break;
        }
        case sd::PrefType::String:
            // Quotes make no difference for stored text: hello and "hello" both match it.
            ok = p.getString(key) == want.text;
            break;
        case sd::PrefType::None:
            break;
    }
    return ok ? Outcome::pass()
              : Outcome::mismatch(want.quoted ? inQuotes(want.text) : want.text, found);
}

// ---- operations and fields -------------------------------------------------------------------

const char* argKind(size_t index) {
    switch (index) {
        case 1:
            return "true/false";
        case 2:
            return "a whole number";
        case 3:
            return "a number";
        case 4:
            return "text";
        case 5:
            return "a vector (x,y,z)";
        case 6:
            return "a colour RGBA(r,g,b,a)";
        case 7:
            return "an object path or none";
        case 8:
            return "a vector (x,y)";
        default:
            return "nothing";
    }
}

// Checks that an argument is present exactly when the operation wants one; a null arg means the
// script gave none. It runs twice, in checkCall where the type is already known and again in
// runCall on the component found. Whether the value's kind fits is left to opArgument.
optional<string> checkOpArg(const sd::OpInfo& op, const Token* arg) {
    if (op.argIndex == 0 && arg) return sd::cat(op.name, " takes no argument");
    if (op.argIndex != 0 && !arg)
        return sd::cat(op.name, " takes an argument: ", argKind(op.argIndex));
    if (arg) return check::value(*arg);
    return std::nullopt;
}

optional<string> checkCall(Args a) {
    if (auto err = check::count(a, 2, 3, "TARGET OPERATION [ARG]")) return err;
    if (auto err = check::target(a[0])) return err;
    // When the target's text alone settles the component type, a misspelt operation or a missing
    // argument is reported before the script runs. Otherwise only the argument's form can be
    // checked, and runCall does the rest.
    if (const sd::TypeInfo* type = staticTargetType(targetOf(a[0]))) {
        const sd::OpInfo* op = type->findOp(a[1].text);
        if (!op) return sd::cat(type->name, " has no operation ", inQuotes(a[1].text));
        return checkOpArg(*op, a.size() > 2 ? &a[2] : nullptr);
    }
    return a.size() > 2 ? check::value(a[2]) : std::nullopt;
}

// The script word as the operation's argument.
optional<sd::Value> opArgument(RunContext& ctx, const sd::OpInfo& op, const Token& t,
                               std::string& error) {
    // Returns nullopt with error filled in when the word does not fit. The cases that break out
    // fall through to the common message at the end.
    ScriptValue v = parseValue(t);
    using K = ScriptValue::Kind;
    switch (op.argIndex) {
        case 1:
            if (v.kind == K::Bool) return v.value;
            break;
        case 2:
            // Whole numbers only: 2.5 parses as another kind and is refused, whereas the next case
            // takes both 2 and 2.5.
            if (v.kind == K::Int) return v.value;
            break;
        case 3:
            if (v.kind == K::Int || v.kind == K::Float) return v.value;
            break;
        case 4:
            // Text accepts a word of whatever kind it parsed as, so an unquoted 5 is passed on as
            // text and not refused.
            return sd::Value{v.text};
        case 5:
            if (v.kind == K::Vec3) return v.value;
            break;
        case 6:
            if (v.kind == K::Color) return v.value;
            break;
        case 7:
            // An object reference has to be looked up in the running engine, and the lookup writes
            // its own error, so this case returns directly instead of using the message below.
            // There is no current field value to guide the conversion, hence the empty RefBase.
            return toFieldValue(ctx.engine, v, sd::RefBase{}, error);
        case 8:
            if (v.kind == K::Vec2) return v.value;
            break;
        default:
            break;
    }
    error = sd::cat(op.name, " takes ", argKind(op.argIndex), ", not ",
                    t.quoted ? inQuotes(t.text) : t.text);
    return std::nullopt;
}

Outcome runCall(RunContext& ctx, Args a) {
    std::string error;
    // The component is resolved when the command runs, since earlier commands may have loaded a
    // scene or destroyed the object.
    sd::Component* c = resolveTarget(ctx.engine, targetOf(a[0]), error);
    if (!c) return Outcome::failure(error);
    // Looked up again on the component's actual type: checkCall may have had no type to check
    // against.
    const sd::OpInfo* op = c->type().findOp(a[1].text);
    if (!op)
        return Outcome::failure(sd::cat(c->type().name, " has no operation ", inQuotes(a[1].text)));
    // After this line a third word exists exactly when the operation takes an argument, so the
    // block below never converts a word the operation does not want.
    if (auto err = checkOpArg(*op, a.size() > 2 ? &a[2] : nullptr)) return Outcome::failure(*err);
    // Stays default-constructed for an operation without an argument; callOperation is handed a
    // value in both cases.
    sd::Value arg;
    if (a.size() > 2) {
        auto v = opArgument(ctx, *op, a[2], error);
        if (!v) return Outcome::failure(error);
        arg = *v;
    }
    if (!ctx.engine.callOperation(*c, op->name, arg))
        return Outcome::failure(sd::cat(c->type().name, ".", op->name, " failed (see the log)"));
    return Outcome::pass();
}

optional<string> checkSet(Args a) {
    if (auto err = check::count(a, 3, 3, "TARGET FIELD VALUE")) return err;
    if (auto err = check::field(a[0], a[1])) return err;
    return check::value(a[2]);
}

// Turns the first two words into a field of a live component, for `set` and both forms of `expect
// field`. Either step can fail; nullopt then comes with the reason in error. Use the result at
// once rather than keeping it across frames, as the component can be destroyed.
optional<FieldRef> fieldAt(RunContext& ctx, Args a, std::string& error) {
    sd::Component* c = resolveTarget(ctx.engine, targetOf(a[0]), error);
    if (!c) return std::nullopt;
    return resolveField(*c, fieldOf(a[1]), error);
}

Outcome runSet(RunContext& ctx, Args a) {
    std::string error;
    auto f = fieldAt(ctx, a, error);
    if (!f) return Outcome::failure(error);
    // The field's present value goes along as the guide to what the word should become, so one
    // spelling can serve fields of different types.
    auto v = toFieldValue(ctx.engine, parseValue(a[2]), f->get(), error);
    if (!v) return Outcome::failure(error);
    // Conversion can succeed and the field still refuse the value, so the setter's answer is
    // tested separately and the message names the field's type.
    if (!f->set(*v))
        return Outcome::failure(sd::cat(a[1].text, " is ", withArticle(f->typeName()),
                                        "; it does not take ",
                                        a[2].quoted ? inQuotes(a[2].text) : a[2].text));
    return Outcome::pass();
}

// `expect field TARGET FIELD VALUE` compares for equality; `expect field TARGET FIELD OP N`
// compares a numeric field with N.
bool isComparison(const Token& t) {
    // A quoted ">" is text to compare with, not an operator.
    return !t.quoted && (t.text == ">=" || t.text == "<=" || t.text == ">" || t.text == "<");
}
optional<string> checkExpectField(Args a) {
    // Every count other than four goes to checkSet, which wants exactly three, so two or five
    // words get its count message.
    if (a.size() != 4) return checkSet(a);
    if (auto err = check::field(a[0], a[1])) return err;
    if (auto err = check::oneOf(a[2], {">=", "<=", ">", "<"}, "OP")) return err;
    return check::number(a[3], "N");
}
Outcome runCompareField(RunContext& ctx, Args a) {
    const std::string want = sd::cat(a[2].text, " ", a[3].text);
    std::string error;
    auto f = fieldAt(ctx, a, error);
    // An unresolved target or field is a mismatch here, not a failure: the expectation was not
    // met, and the reason takes the place of the found value.
    if (!f) return Outcome::mismatch(want, error);
    const sd::Value v = f->get();
    double found = 0;
    // Both numeric types are widened to double so that one comparison serves them. A bool is a
    // separate alternative of the value and ends in the "not a number" mismatch.
    if (const int* i = std::get_if<int>(&v))
        found = *i;
    else if (const float* x = std::get_if<float>(&v))
        found = *x;
    else
        return Outcome::mismatch(want, sd::cat(f->summary(), " (", withArticle(f->typeName()),
                                               ", not a number)"));
    const double n = std::stod(a[3].text);
    const std::string& op = a[2].text;
    // The final branch stands for "<", the only operator left once the others are ruled out.
    // Unlike the equality checks, this comparison has no tolerance: 0.1f widens to about
    // 0.1000000015, which counts as > 0.1.
    const bool ok = op == ">=" ? found >= n : op == "<=" ? found <= n : op == ">" ? found > n : found < n;
    return ok ? Outcome::pass() : Outcome::mismatch(want, f->summary());
}
Outcome runExpectField(RunContext& ctx, Args a) {
    // Four words with a bare operator in third place take the numeric route; everything below
    // treats the third word as the value to equal.
    if (a.size() == 4 && isComparison(a[2])) return runCompareField(ctx, a);
    std::string expectedText = a[2].quoted ? inQuotes(a[2].text) : a[2].text;
    std::string error;
    auto f = fieldAt(ctx, a, error);
    if (!f) return Outcome::mismatch(expectedText, error);
    // Read once, then used both to guide the conversion and as the value compared, so the two
    // cannot disagree.
    sd::Value found = f->get();
    auto want = toFieldValue(ctx.engine, parseValue(a[2]), found, error);
    // The word could not be converted, for instance because it names an object that does not
    // resolve. The message shows the field's value together with that reason.
    if (!want) return Outcome::mismatch(expectedText, sd::cat(f->summary(), " (", error, ")"));
    // Enum fields take their value names as well as numbers.
    if (f->isEnum() && std::holds_alternative<std::string>(*want))
        if (auto n = f->normalise(*want)) want = *n;
    return valueMatches(found, *want) ? Outcome::pass()
                                      : Outcome::mismatch(expectedText, f->summary());
}

// ---- object state ----------------------------------------------------------------------------

optional<string> checkPath(Args a) {
    if (auto err = check::count(a, 1, 1, "PATH")) return err;
    return check::path(a[0]);
}

// The order of the tests matters. An object that is off itself reads "inactive" even when its
// parent is off too; the last text is reached only when its own flag is on and an ancestor's is
// off.
std::string stateOf(const sd::GameObject& g) {
    if (g.activeInHierarchy()) return "active";
    if (!g.activeSelf()) return "inactive";
    return "inactive (a parent is inactive)";
}

Outcome runExpectActive(RunContext& ctx, Args a) {
    std::string error;
    sd::GameObject* g = resolveObject(ctx.engine, pathOf(a[0]), error);
    if (!g) return Outcome::mismatch("active", error);
    return g->activeInHierarchy() ? Outcome::pass() : Outcome::mismatch("active", stateOf(*g));
}

Outcome runExpectInactive(RunContext& ctx, Args a) {
    std::string error;
    sd::GameObject* g = resolveObject(ctx.engine, pathOf(a[0]), error);
    // The object has to exist to count as inactive; a path that does not resolve is a mismatch,
    // and `expect missing` is the command for that case.
    if (!g) return Outcome::mismatch("inactive", error);
    // Tests the effective state, so an object whose own flag is on passes when a parent is off.
    return g->activeInHierarchy() ? Outcome::mismatch("inactive", "active") : Outcome::pass();
}

// `show PATH` / `hide PATH`: the object's own active flag, as the scene's buttons would set it.
Outcome setActiveFlag(RunContext& ctx, Args a, bool on) {
    std::string error;
    sd::GameObject* g = resolveObject(ctx.engine, pathOf(a[0]), error);
    if (!g) return Outcome::failure(error);
    // Sets only this object's flag. `show` under an inactive parent passes, yet `expect active` on
    // the same path still reports a mismatch.
    g->setActive(on);
    return Outcome::pass();
}
Outcome runShow(RunContext& ctx, Args a) { return setActiveFlag(ctx, a, true); }
Outcome runHide(RunContext& ctx, Args a) { return setActiveFlag(ctx, a, false); }

Outcome runExpectMissing(RunContext& ctx, Args a) {
    std::string error;
    // Kept in a variable because the root type is needed again below, after the lookup has failed.
    ObjectPath p = pathOf(a[0]);
    sd::GameObject* g = resolveObject(ctx.engine, p, error);
    if (g) return Outcome::mismatch("missing", sd::cat(inQuotes(g->path()), ", ", stateOf(*g)));
    // Several components of an @Type is an ambiguous path, not a missing one.
    if (!p.rootType.empty())
        if (auto* type = sd::TypeInfo::byName(p.rootType);
            type && ctx.engine.findComponents(*type, true).size() > 1)
            return Outcome::mismatch("missing", error);
    // Other lookup failures count as missing, including an absent parent further up the path.
    return Outcome::pass();
}

Outcome runExpectScene(RunContext& ctx, Args a) {
    const std::string& name = ctx.engine.activeSceneName();
    if (name == a[0].text) return Outcome::pass();
    // An empty name means that no scene is active and would leave the report blank, so it is put
    // into words.
    return Outcome::mismatch(a[0].text, name.empty() ? "no scene loaded" : name);
}

// Shared by the timescale, quality and volume expectations, whose run functions dereference
// parseNumber on the strength of it.
optional<string> checkOneNumber(Args a) {
    if (auto err = check::count(a, 1, 1, "VALUE")) return err;
    return check::number(a[0], "VALUE");
}
Outcome runExpectTimescale(RunContext& ctx, Args a) {
    float scale = ctx.engine.time().timeScale;
    return approxEqual(scale, *parseNumber(a[0].text))
               ? Outcome::pass()
               : Outcome::mismatch(a[0].text, sd::cat(scale));
}

Outcome runExpectQuality(RunContext& ctx, Args a) {
    int level = ctx.engine.service<sd::QualitySettings>().qualityLevel();
    // The level is whole but the script's word may be any number, so both are compared as numbers:
    // 2 and 2.0 match level 2, and 2.5 matches none.
    return approxEqual(static_cast<float>(level), *parseNumber(a[0].text))
               ? Outcome::pass()
               : Outcome::mismatch(a[0].text, sd::cat(level));
}

Outcome runExpectVolume(RunContext& ctx, Args a) {
    float volume = ctx.engine.service<sd::Audio>().volume();
    return approxEqual(volume, *parseNumber(a[0].text)) ? Outcome::pass()
                                                        : Outcome::mismatch(a[0].text, sd::cat(volume));
}

optional<string> checkPlays(Args a) {
    if (auto err = check::count(a, 2, 2, "CLIP N")) return err;
    return check::number(a[1], "N");
}
Outcome runExpectPlays(RunContext& ctx, Args a) {
    int plays = ctx.engine.service<sd::Audio>().playCount(a[0].text);
    // Compared in the same way as the quality level; 0 is a valid N and asserts that the clip was
    // not played.
    return approxEqual(static_cast<float>(plays), *parseNumber(a[1].text))
               ? Outcome::pass()
               : Outcome::mismatch(a[1].text, sd::cat(plays));
}

optional<string> checkText(Args a) { return check::count(a, 1, 1, "\"TEXT\""); }
Outcome runExpectLog(RunContext& ctx, Args a) {
    if (ctx.log.contains(a[0].text)) return Outcome::pass();
    // The report tells how many lines were looked through and, if the log has dropped some, how
    // many, since a line that has fallen out can no longer be found.
    return Outcome::mismatch(
        sd::cat("a log line containing ", inQuotes(a[0].text)),
        sd::cat("none among ", ctx.log.lines().size(), " lines",
                ctx.log.dropped() ? sd::cat(" (", ctx.log.dropped(), " older lines no longer kept)")
                                  : std::string()));
}

// ---- clock -----------------------------------------------------------------------------------

optional<string> checkClockSet(Args a) {
    if (auto err = check::count(a, 1, 1, "\"YYYY-MM-DD HH:MM:SS\"")) return err;
    // The same parser runs here and in runClockSet, which dereferences its result; changing one
    // call without the other would break that.
    if (!sd::DateTime::parseLocal(a[0].text))
        return sd::cat(inQuotes(a[0].text), " is not a date and time written YYYY-MM-DD HH:MM:SS");
    return std::nullopt;
}
Outcome runClockSet(RunContext& ctx, Args a) {
    ctx.engine.clock().set(*sd::DateTime::parseLocal(a[0].text));
    return Outcome::pass();
}

optional<string> checkClockAdvance(Args a) {
    if (auto err = check::count(a, 1, 1, "SECONDS")) return err;
    return check::number(a[0], "SECONDS");
}
Outcome runClockAdvance(RunContext& ctx, Args a) {
    // The check limits neither sign nor size, so a number too large for the clock is discovered
    // only by the call itself. Its exception becomes an ordinary failure of this command instead
    // of leaving the runner.
    try {
        ctx.engine.clock().advance(*parseNumber(a[0].text));
    } catch (const std::exception& e) {
        return Outcome::failure(sd::cat("the clock cannot move that far: ", e.what()));
    }
    return Outcome::pass();
}

// ---- dumps -----------------------------------------------------------------------------------

void printTree(std::ostream& out, const sd::GameObject& g, int depth) {
    // Two spaces per level on top of a base of two: a root is indented by 2 and a grandchild, at
    // depth 2, by 6. This keeps objects to the right of the headings that runDump prints.
    out << std::string(static_cast<size_t>(depth) * 2 + 2, ' ') << g.name;
    // Marks the object's own flag only. Children of an inactive object carry no mark unless they
    // are off themselves, so the tree shows where the switch was made.
    if (!g.activeSelf()) out << " (inactive)";
    std::string comps;
    for (auto& c : g.components()) {
        comps += (comps.empty() ? "" : ", ") + c->type().name;
        // Only behaviours have an enabled flag; for other components the cast gives null and no
        // mark is added.
        if (auto* b = dynamic_cast<const sd::Behaviour*>(c.get()); b && !b->enabled())
            comps += " (disabled)";
    }
    if (!comps.empty()) out << " [" << comps << "]";
    out << "\n";
    for (auto& ch : g.children()) printTree(out, *ch, depth + 1);
}

optional<string> checkDump(Args a) {
    if (auto err = check::count(a, 1, 1, "prefs|tree")) return err;
    return check::oneOf(a[0], {"prefs", "tree"}, "what to dump");
}
Outcome runDump(RunContext& ctx, Args a) {
    std::ostream& out = ctx.out;
    if (a[0].text == "prefs") {
        auto entries = ctx.engine.prefs().entries();
        out << "prefs (" << entries.size() << (entries.size() == 1 ? " key)\n" : " keys)\n");
        for (const sd::PrefEntry& e : entries)
            out << "  " << e.key << " = " << describePref(ctx.engine.prefs(), e.key) << "\n";
        return Outcome::pass();
    }
    sd::Engine& e = ctx.engine;
    // A missing scene is reported in the output and the dump still passes, so it can be used at
    // any point of a script.
    if (sd::Scene* s = e.activeScene()) {
        out << "scene " << s->name() << "\n";
        for (auto& r : s->roots()) printTree(out, *r, 0);
    } else {
        out << "no scene loaded\n";
    }
    // Persistent roots belong to a scene of their own and would not appear in the tree above; the
    // heading is left out when there are none.
    if (!e.persistentScene().roots().empty()) {
        out << "kept across loads\n";
        for (auto& r : e.persistentScene().roots()) printTree(out, *r, 0);
    }
    return Outcome::pass();
}

Outcome runPrint(RunContext& ctx, Args a) {
    std::string error;
    sd::GameObject* g = resolveObject(ctx.engine, pathOf(a[0]), error);
    if (!g) return Outcome::failure(error);
    std::ostream& out = ctx.out;
    sd::Vec3 p = g->transform().position();
    out << g->path() << ": " << stateOf(*g) << ", tag " << g->tag << ", layer "
        << ctx.engine.layerName(g->layer) << ", position (" << p.x << ", " << p.y << ", " << p.z
        << "), " << g->childCount() << (g->childCount() == 1 ? " child\n" : " children\n");
    for (auto& c : g->components()) {
        out << "  " << c->type().name;
        if (auto* b = dynamic_cast<const sd::Behaviour*>(c.get()))
            out << (b->enabled() ? " (enabled)" : " (disabled)");
        out << "\n";
        // Starts at the component's own type and climbs to its bases, because each type lists just
        // the fields it declares. Derived fields therefore come before inherited ones.
        for (const sd::TypeInfo* t = &c->type(); t; t = t->base)
            for (const sd::FieldInfo& f : t->fields)
                out << "    " << f.name << " = " << FieldRef(f.access(c.get()), f.type).summary()
                    << "\n";
    }
    return Outcome::pass();
}

// Each row holds the command's words, its usage text, a flag that is true for the `expect`
// commands, the check and the run function. Both functions see only the words after the name: for
// `pref set int KEY 3`, a[0] is `int`. A pair must agree on counts and forms, as the run function
// indexes and dereferences without testing.
const Command kCore[] = {
    {"boot", "", false, checkNone, runBoot},
    {"scene", "NAME", false, checkScene, runScene},
    {"frames", "N", false, checkFrames, runFrames},
    {"seconds", "SECONDS", false, checkSeconds, runSeconds},
    {"pref set", "int|float|string KEY VALUE", false, checkPrefSet, runPrefSet},
    {"pref delete", "KEY", false, checkPrefDelete, runPrefDelete},
    {"pref clear", "", false, checkNone, runPrefClear},
    {"expect pref", "KEY VALUE|absent", true, checkExpectPref, runExpectPref},
    {"call", "TARGET OPERATION [ARG]", false, checkCall, runCall},
    {"set", "TARGET FIELD VALUE", false, checkSet, runSet},
    {"expect field", "TARGET FIELD VALUE|>=|<=|>|< N", true, checkExpectField, runExpectField},
    {"show", "PATH", false, checkPath, runShow},
    {"hide", "PATH", false, checkPath, runHide},
    {"expect active", "PATH", true, checkPath, runExpectActive},
    {"expect inactive", "PATH", true, checkPath, runExpectInactive},
    {"expect missing", "PATH", true, checkPath, runExpectMissing},
    {"expect scene", "NAME", true, checkScene, runExpectScene},
    {"expect timescale", "VALUE", true, checkOneNumber, runExpectTimescale},
    {"expect log", "\"SUBSTRING\"", true, checkText, runExpectLog},
    {"expect quality", "LEVEL", true, checkOneNumber, runExpectQuality},
    {"expect volume", "VALUE", true, checkOneNumber, runExpectVolume},
    {"expect plays", "CLIP N", true, checkPlays, runExpectPlays},
    {"clock set", "\"YYYY-MM-DD HH:MM:SS\"", false, checkClockSet, runClockSet},
    {"clock advance", "SECONDS", false, checkClockAdvance, runClockAdvance},
    {"dump", "prefs|tree", false, checkDump, runDump},
    {"print", "PATH", false, checkPath, runPrint},
};

}  // namespace

// The span points into a static table, so it stays valid for the whole run and the caller has
// nothing to free.
std::span<const Command> coreCommands() { return kCore; }

}  // namespace app
