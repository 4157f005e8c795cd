/*
 * Answers the page's questions by building JSON text from the live engine: saved preferences, an
 * interface rectangle, or the keys the coach would hold. The three exported functions share one
 * static string for their answers, so a returned pointer holds until the next call and the caller
 * must copy the text first.
 */
#include "platform/browser/TestHook.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "platform/base/Log.h"
#include "platform/browser/KeyCoach.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace sd::browser {

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

namespace {

// Static because the exported functions return a bare pointer into it; a local string would be
// gone by the time the page reads it.
std::string& answer() {
    static std::string text;
    return text;
}

Engine* engineIfAny() {
    // Engine::current() is only valid while an engine exists; the page asks at any time.
    return Engine::exists() ? &Engine::current() : nullptr;
}

std::string number(double v) {
    char buf[32];
    // Nine significant digits are enough to recover a float exactly: 0.1f is written as
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

}  // namespace sd::browser

extern "C" EMSCRIPTEN_KEEPALIVE const char* sd_hook_state() {
    using namespace sd::browser;
    sd::Engine* e = engineIfAny();
    if (!e) return (answer() = "null").c_str();
    std::string s = "{\"scene\":" + jsonString(e->activeSceneName()) +
                    ",\"frame\":" + std::to_string(e->time().frameCount) +
                    ",\"timeScale\":" + number(e->time().timeScale) + ",\"prefs\":{";
    // Puts commas between entries but not before the first, so an empty store gives {}.
    bool firstEntry = true;
    for (const sd::PrefEntry& p : e->prefs().entries()) {
        if (!firstEntry) s += ',';
        firstEntry = false;
        s += jsonString(p.key) + ':';
        switch (p.type) {
            case sd::PrefType::Int:
                s += std::to_string(p.i);
                break;
            case sd::PrefType::Float:
                s += number(p.f);
                break;
            case sd::PrefType::String:
                s += jsonString(p.s);
                break;
            case sd::PrefType::None:
                s += "null";
                break;
        }
    }
    s += "}}";
    return (answer() = std::move(s)).c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* sd_hook_find(const char* path) {
    using namespace sd::browser;
    sd::Engine* e = engineIfAny();
    // A missing engine, a null path, an unknown object and one without a RectTransform all end in
    // the same "null" answer.
    sd::GameObject* g = e && path ? e->find(path) : nullptr;
    sd::RectTransform* rt = g ? g->getComponent<sd::RectTransform>() : nullptr;
    if (!rt) return (answer() = "null").c_str();
    const sd::Rect r = rt->screenRect();
    const sd::Vec2 size = e->service<sd::UISystem>().screenSize();
    answer() = "{\"x\":" + number(r.x) + ",\"y\":" + number(r.y) + ",\"w\":" + number(r.width) +
               ",\"h\":" + number(r.height) + ",\"screenW\":" + number(size.x) +
               ",\"screenH\":" + number(size.y) + "}";
    return answer().c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* sd_hook_keys() {
    using namespace sd::browser;
    sd::Engine* e = engineIfAny();
    if (!e) return (answer() = "null").c_str();
    // Reads what the coach's last inputPhase decided; nothing is computed here.
    const sd::PilotKeys& k = e->service<KeyCoach>().keys();
    auto flag = [](bool b) { return b ? "true" : "false"; };
    answer() =
        sd::cat("{\"up\":", flag(k.up), ",\"down\":", flag(k.down), ",\"left\":", flag(k.left),
                ",\"right\":", flag(k.right), ",\"boost\":", flag(k.boost), "}");
    return answer().c_str();
}
