// Runner commands of the screen and the phone: buttons, taps, keys, toggles, sliders, labels,
// and the device settings and records (system description, memory, opened addresses,
// vibrations).
#include <algorithm>

#include "app/Commands.h"
#include "app/ObjectPath.h"
#include "app/Replays.h"
#include "app/ScriptValue.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"  // complete types for the handle fields of Slider
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"  // and Toggle
#include "platform/ui/UISystem.h"

namespace app {

namespace {

using std::optional;
using std::string;
using sd::replay::EventKind;

std::string inQuotes(std::string_view s) { return sd::cat("\"", s, "\""); }

// Parses the path again at run time, because a script line keeps its arguments only as words. The
// parse result is dropped, so a command may use this only if its check function has passed the
// same argument to check::path.
ObjectPath pathOf(const Token& t) {
    ObjectPath p;
    parseObjectPath(t.text, p);  // checked while parsing
    return p;
}

// The component T on the object at PATH, or ERROR.
template <class T>
T* elementAt(RunContext& ctx, const Token& path, std::string_view what, std::string& error) {
    // A null result always comes with a reason: resolveObject supplies it when the object is not
    // found, and the line below when the object lacks the component.
    sd::GameObject* g = resolveObject(ctx.engine, pathOf(path), error);
    if (!g) return nullptr;
    T* t = g->getComponent<T>();
    if (!t) error = sd::cat(inQuotes(g->path()), " has no ", what);
    return t;
}

optional<string> checkPath(Args a) {
    if (auto err = check::count(a, 1, 1, "PATH")) return err;
    return check::path(a[0]);
}

// ---- buttons, taps, keys, toggles, sliders ------------------------------------------------

// Why a finger could not click BUTTON; empty when it could.
std::string whyNotClickable(sd::Engine& engine, const sd::Button& button) {
    // The first obstacle found is the one reported, so a covered screen hides the reasons that
    // concern the button itself. The text only explains a refusal; whether the press works is
    // decided by UISystem::click.
    if (engine.covered()) return "a full-screen ad covers the game";
    if (!button.gameObject().activeInHierarchy()) return "it is inactive";
    if (!button.enabled()) return "its Button is disabled";
    if (!button.interactable) return "it is not interactable";
    return {};
}

Outcome runPress(RunContext& ctx, Args a) {
    std::string error;
    sd::GameObject* g = resolveObject(ctx.engine, pathOf(a[0]), error);
    if (!g) return Outcome::failure(error);
    auto* button = g->getComponent<sd::Button>();
    if (!button)
        return Outcome::failure(sd::cat("not clickable: ", inQuotes(g->path()), " has no Button"));
    // The reason and the path are taken before the click, because what the click sets off may
    // change the button's state or its place in the scene.
    std::string why = whyNotClickable(ctx.engine, *button);
    std::string path = g->path();
    // The click's own result decides. If it refuses although no obstacle was found above, the
    // message is a plain "not clickable".
    if (!ctx.engine.service<sd::UISystem>().click(*button))
        return Outcome::failure(why.empty() ? "not clickable" : "not clickable: " + why);
    // Reached only after a successful click, so a refused press notes no action.
    noteAction(ctx.engine, {0, EventKind::Press, 0, 0, 0, std::move(path)});
    return Outcome::pass();
}

optional<string> checkTap(Args a) {
    if (auto err = check::count(a, 2, 2, "X Y")) return err;
    if (auto err = check::number(a[0], "X")) return err;
    return check::number(a[1], "Y");
}
Outcome runTap(RunContext& ctx, Args a) {
    auto& ui = ctx.engine.service<sd::UISystem>();
    // The optionals are dereferenced without a test, which relies on checkTap having accepted both
    // words as numbers before the script started. The other run functions lean on their check
    // functions in the same way.
    const sd::Vec2 p{static_cast<float>(*parseNumber(a[0].text)),
                     static_cast<float>(*parseNumber(a[1].text))};
    // The tap is noted before it is carried out, whereas press, toggle and slider are noted after
    // they succeed. The command passes whatever the point hits, so a script has to follow it with
    // an expect to learn the effect.
    noteAction(ctx.engine, {0, EventKind::Tap, 0, p.x, p.y, {}});
    ui.tap(p);
    ui.processPending();
    return Outcome::pass();
}

optional<string> checkKey(Args a) {
    if (auto err = check::count(a, 2, 2, "down|up|tap NAME")) return err;
    if (auto err = check::oneOf(a[0], {"down", "up", "tap"}, "the key action")) return err;
    // Looking the name up here makes a misspelt key a parse error, found before any line has run.
    if (!sd::keyByName(a[1].text)) return sd::cat("unknown key ", inQuotes(a[1].text));
    return std::nullopt;
}
Outcome runKey(RunContext& ctx, Args a) {
    auto& input = ctx.engine.service<sd::Input>();
    const std::string& name = a[1].text;
    // The last branch needs no test of its own: checkKey lets through only down, up and tap.
    bool ok = a[0].text == "down" ? input.pressKey(name)
              : a[0].text == "up" ? input.releaseKey(name)
                                  : input.tapKey(name);
    return ok ? Outcome::pass() : Outcome::failure(sd::cat("unknown key ", inQuotes(name)));
}

optional<string> checkToggle(Args a) {
    if (auto err = check::count(a, 2, 2, "PATH on|off")) return err;
    if (auto err = check::path(a[0])) return err;
    return check::oneOf(a[1], {"on", "off"}, "the state");
}
Outcome runToggle(RunContext& ctx, Args a) {
    std::string error;
    auto* toggle = elementAt<sd::Toggle>(ctx, a[0], "Toggle", error);
    if (!toggle) return Outcome::failure(error);
    const bool on = a[1].text == "on";
    // A refused change fails the line and notes no action, and the same holds for the slider.
    if (!ctx.engine.service<sd::UISystem>().setToggle(*toggle, on))
        return Outcome::failure("not interactable");
    // The state travels as a number in the event, 1 for on and 0 for off.
    noteAction(ctx.engine, {0, EventKind::Toggle, 0, on ? 1.0f : 0.0f, 0, toggle->gameObject().path()});
    return Outcome::pass();
}

optional<string> checkSlider(Args a) {
    if (auto err = check::count(a, 2, 2, "PATH VALUE")) return err;
    if (auto err = check::path(a[0])) return err;
    return check::number(a[1], "VALUE");
}
Outcome runSlider(RunContext& ctx, Args a) {
    std::string error;
    auto* slider = elementAt<sd::Slider>(ctx, a[0], "Slider", error);
    if (!slider) return Outcome::failure(error);
    const auto value = static_cast<float>(*parseNumber(a[1].text));
    if (!ctx.engine.service<sd::UISystem>().setSlider(*slider, value))
        return Outcome::failure("not interactable");
    // Notes the value the script asked for, not one read back from the slider.
    noteAction(ctx.engine, {0, EventKind::Slider, 0, value, 0, slider->gameObject().path()});
    return Outcome::pass();
}

// ---- labels and buttons --------------------------------------------------------------------

optional<string> checkExpectText(Args a) {
    if (auto err = check::count(a, 2, 2, "PATH \"TEXT\"")) return err;
    return check::path(a[0]);
}
// The label must equal the text exactly, with no trimming or tolerance. The word's text is used
// whether or not it was quoted, so `5` and `"5"` expect the same label. A missing object or Text
// is a mismatch, with the reason shown in place of the found text.
Outcome runExpectText(RunContext& ctx, Args a) {
    std::string want = inQuotes(a[1].text);
    std::string error;
    auto* text = elementAt<sd::Text>(ctx, a[0], "Text", error);
    if (!text) return Outcome::mismatch(want, error);
    return text->text == a[1].text ? Outcome::pass()
                                   : Outcome::mismatch(want, inQuotes(text->text));
}

// The Selectable flag as the game sets it (active and enabled are separate expects).
Outcome expectInteractable(RunContext& ctx, Args a, bool want) {
    std::string wanted = want ? "interactable" : "not interactable";
    std::string error;
    // Asks for the type the three controls share, so one command serves them all.
    auto* s = elementAt<sd::Selectable>(ctx, a[0], "Button, Toggle or Slider", error);
    // A missing object or control is a mismatch for both forms, so `expect not-interactable` does
    // not pass merely because the path leads nowhere.
    if (!s) return Outcome::mismatch(wanted, error);
    if (s->interactable == want) return Outcome::pass();
    return Outcome::mismatch(wanted, s->interactable ? "interactable" : "not interactable");
}
Outcome runExpectInteractable(RunContext& ctx, Args a) { return expectInteractable(ctx, a, true); }
Outcome runExpectNotInteractable(RunContext& ctx, Args a) {
    return expectInteractable(ctx, a, false);
}

// ---- device --------------------------------------------------------------------------------

optional<string> checkDeviceOs(Args a) { return check::count(a, 1, 1, "\"TEXT\""); }
Outcome runDeviceOs(RunContext& ctx, Args a) {
    ctx.engine.service<sd::Device>().setOperatingSystem(a[0].text);
    return Outcome::pass();
}

optional<string> checkDeviceMemory(Args a) {
    if (auto err = check::count(a, 1, 1, "MB")) return err;
    if (auto err = check::integer(a[0], "MB")) return err;
    // The dereference is valid because check::integer has already returned for a word that is not
    // an integer. Zero is accepted.
    if (*parseInt(a[0].text) < 0) return std::string("MB must not be negative");
    return std::nullopt;
}
Outcome runDeviceMemory(RunContext& ctx, Args a) {
    ctx.engine.service<sd::Device>().setSystemMemorySize(*parseInt(a[0].text));
    return Outcome::pass();
}

optional<string> checkExpectOpened(Args a) { return check::count(a, 1, 1, "\"ADDRESS\""); }
Outcome runExpectOpened(RunContext& ctx, Args a) {
    const auto& opened = ctx.engine.service<sd::Device>().openedAddresses();
    // One equal entry anywhere in the list is enough; order, repeats and other addresses do not
    // matter. The comparison is of the whole address, not a part of it.
    if (std::find(opened.begin(), opened.end(), a[0].text) != opened.end()) return Outcome::pass();
    std::string found;
    // On a mismatch the found side lists every opened address, quoted and separated by commas, or
    // says that none was opened.
    for (const std::string& o : opened) found += (found.empty() ? "" : ", ") + inQuotes(o);
    return Outcome::mismatch(inQuotes(a[0].text), found.empty() ? "no address opened" : found);
}

optional<string> checkExpectVibrations(Args a) {
    if (auto err = check::count(a, 1, 1, "N")) return err;
    return check::integer(a[0], "N");
}
Outcome runExpectVibrations(RunContext& ctx, Args a) {
    int n = ctx.engine.service<sd::Device>().vibrations();
    // The count must be exact, so an expected 2 fails on 3 as well as on 1.
    return n == *parseInt(a[0].text) ? Outcome::pass() : Outcome::mismatch(a[0].text, sd::cat(n));
}

// Each row holds the command's name, its argument summary, a flag, the check and the run function.
// The flag is true for the expect rows and false for those that act. The check must cover whatever
// the run function dereferences or parses without testing, so the two have to be changed together.
// The summary is also written out in the check functions' count calls and needs the same edit
// there.
const Command kUi[] = {
    {"press", "PATH", false, checkPath, runPress},
    {"tap", "X Y", false, checkTap, runTap},
    {"key", "down|up|tap NAME", false, checkKey, runKey},
    {"toggle", "PATH on|off", false, checkToggle, runToggle},
    {"slider", "PATH VALUE", false, checkSlider, runSlider},
    {"expect text", "PATH \"TEXT\"", true, checkExpectText, runExpectText},
    {"expect interactable", "PATH", true, checkPath, runExpectInteractable},
    {"expect not-interactable", "PATH", true, checkPath, runExpectNotInteractable},
    {"device os", "\"TEXT\"", false, checkDeviceOs, runDeviceOs},
    {"device memory", "MB", false, checkDeviceMemory, runDeviceMemory},
    {"expect opened", "\"ADDRESS\"", true, checkExpectOpened, runExpectOpened},
    {"expect vibrations", "N", true, checkExpectVibrations, runExpectVibrations},
};

}  // namespace

// The span refers to the static table and copies nothing. Parsed script lines hold pointers to
// commands, so the table must outlive every script, which static storage ensures.
std::span<const Command> uiCommands() { return kUi; }

}  // namespace app
