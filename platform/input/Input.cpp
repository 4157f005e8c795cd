/*
 * Turns queued key, mouse and touch events into per-frame state that game code can poll. The
 * feeding methods only append to queue_; nothing they report is visible until inputPhase clears
 * the previous frame's edges and deltas, applies the queue and then eases the two key axes. An
 * event that would hide an edge or touch phase already set in this frame stops the queue, and it
 * and those behind it stay for the next frame. One finger at a time can also drive the mouse
 * state, so mouse queries answer for touches too.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/base/Log.h"

namespace sd {

namespace {

// Indexed by the numeric value of Key, and keyByName casts an index back to a Key, so the order
// here must match the enum. A name put in the wrong place would silently report another key.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{"None",
                                                                                  "Escape",
                                                                                  "Space",
                                                                                  "Return",
                                                                                  "Tab",
                                                                                  "Backspace",
                                                                                  "Delete",
                                                                                  "LeftShift",
                                                                                  "RightShift",
                                                                                  "LeftControl",
                                                                                  "RightControl",
                                                                                  "LeftAlt",
                                                                                  "RightAlt",
                                                                                  "UpArrow",
                                                                                  "DownArrow",
                                                                                  "LeftArrow",
                                                                                  "RightArrow",
                                                                                  "A",
                                                                                  "B",
                                                                                  "C",
                                                                                  "D",
                                                                                  "E",
                                                                                  "F",
                                                                                  "G",
                                                                                  "H",
                                                                                  "I",
                                                                                  "J",
                                                                                  "K",
                                                                                  "L",
                                                                                  "M",
                                                                                  "N",
                                                                                  "O",
                                                                                  "P",
                                                                                  "Q",
                                                                                  "R",
                                                                                  "S",
                                                                                  "T",
                                                                                  "U",
                                                                                  "V",
                                                                                  "W",
                                                                                  "X",
                                                                                  "Y",
                                                                                  "Z",
                                                                                  "Alpha0",
                                                                                  "Alpha1",
                                                                                  "Alpha2",
                                                                                  "Alpha3",
                                                                                  "Alpha4",
                                                                                  "Alpha5",
                                                                                  "Alpha6",
                                                                                  "Alpha7",
                                                                                  "Alpha8",
                                                                                  "Alpha9",
                                                                                  "F1",
                                                                                  "F2",
                                                                                  "F3",
                                                                                  "F4",
                                                                                  "F5",
                                                                                  "F6",
                                                                                  "F7",
                                                                                  "F8",
                                                                                  "F9",
                                                                                  "F10",
                                                                                  "F11",
                                                                                  "F12"};

// Other spellings scripts and older code use.
struct Alias {
    std::string_view name;
    Key key;
};
// Searched only after kKeyNames has no match, and compared without regard to case as well, so
// "Left Shift" finds LeftShift.
constexpr Alias kAliases[] = {{"back", Key::Escape},
                              {"enter", Key::Return},
                              {"left shift", Key::LeftShift},
                              {"right shift", Key::RightShift},
                              {"left ctrl", Key::LeftControl},
                              {"right ctrl", Key::RightControl},
                              {"left alt", Key::LeftAlt},
                              {"right alt", Key::RightAlt},
                              {"up", Key::UpArrow},
                              {"down", Key::DownArrow},
                              {"left", Key::LeftArrow},
                              {"right", Key::RightArrow},
                              {"escape", Key::Escape},
                              {"space", Key::Space},
                              {"return", Key::Return}};

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes its length from a alone and would read
    // past the end of a shorter b. The casts keep tolower defined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

size_t idx(Key k) { return static_cast<size_t>(k); }

// Moves V towards TARGET at RATE per second, the way a stick on keys eases.
float ease(float v, float target, float dt) {
    // At 3 per second a full push from 0 to 1 takes a third of a second. With dt 0.1 the step is
    // 0.3, so 0.8 with target -1 is first set to 0 and then becomes -0.3.
    constexpr float kRate = 3.0f;
    if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;  // reversing snaps through zero
    float step = kRate * dt;
    // The min and max stop the value at the target instead of overshooting: 0.2 easing to 0 with a
    // step of 0.3 gives max(-0.1, 0), which is 0.
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

}  // namespace

std::optional<Key> keyByName(std::string_view name) {
    // Starts at 1 so that the text "None" is not accepted as a key and counts as an unknown name.
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (equalsNoCase(kKeyNames[i], name)) return static_cast<Key>(i);
    for (const Alias& a : kAliases)
        if (equalsNoCase(a.name, name)) return a.key;
    // A bare digit means the number row: "7" becomes Alpha0 + 7, which is Alpha7. This relies on
    // the ten Alpha keys being consecutive.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<Key>(idx(Key::Alpha0) + static_cast<size_t>(name[0] - '0'));
    return std::nullopt;
}

std::string_view keyName(Key k) {
    // The bounds check lets a value outside the table, such as Key::Count, come back as "None".
    size_t i = idx(k);
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

std::span<const std::string_view> enumNames(TouchPhase) {
    // Static storage keeps the names alive after the return, since the span only points at them.
    static constexpr std::array<std::string_view, 5> names{"Began", "Moved", "Stationary", "Ended",
                                                           "Canceled"};
    return names;
}

Input::Input(Engine& engine) : engine_(engine) {}

// ---- Reading ----------------------------------------------------------------------------

bool Input::getKey(Key k) const { return idx(k) < kKeys && held_[idx(k)]; }
// An edge flag, unlike held_, lasts for one frame: inputPhase clears it before applying new
// events.
bool Input::getKeyDown(Key k) const { return idx(k) < kKeys && down_[idx(k)]; }
bool Input::getKeyUp(Key k) const { return idx(k) < kKeys && up_[idx(k)]; }

// Returns false in every case so that lookups can return its result directly as "not pressed" or
// "not queued".
bool Input::warnUnknown(std::string_view what, std::string_view name) const {
    // The kind is part of the remembered text, so "key:Fire" and "axis:Fire" each warn once.
    // Without this memory a script polling a misspelt name would fill the log every frame.
    std::string key = cat(what, ":", name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        logWarning(cat("unknown ", what, " \"", name, "\""));
    }
    return false;
}

bool Input::getKey(std::string_view name) const {
    auto k = keyByName(name);
    return k ? getKey(*k) : warnUnknown("key", name);
}
bool Input::getKeyDown(std::string_view name) const {
    auto k = keyByName(name);
    return k ? getKeyDown(*k) : warnUnknown("key", name);
}
bool Input::getKeyUp(std::string_view name) const {
    auto k = keyByName(name);
    return k ? getKeyUp(*k) : warnUnknown("key", name);
}

// Counts mouse buttons as well as keys, and therefore also a finger that is driving the left
// button.
bool Input::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

// The range test comes before the array access, so a button number outside 0 to kMouseButtons - 1
// reads as not pressed, without a warning.
bool Input::getMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }
bool Input::getMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
bool Input::getMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }

// Sets known to separate an axis at rest from a name that does not exist, as both return 0. Axis
// names are matched exactly, case included, unlike key names.
float Input::axisRaw(std::string_view name, bool& known) const {
    known = true;
    if (name == "Mouse X") return mouseDelta_.x * mouseSensitivity;
    if (name == "Mouse Y") return mouseDelta_.y * mouseSensitivity;
    // Three notches in one frame read as 0.3.
    if (name == "Mouse ScrollWheel") return scrollFrame_ * 0.1f;
    // Two keys for the same direction count once, and opposite directions cancel: D with
    // RightArrow gives 1, D with A gives 0.
    auto dir = [this](Key plus, Key plus2, Key minus, Key minus2) {
        float v = 0;
        if (getKey(plus) || getKey(plus2)) v += 1;
        if (getKey(minus) || getKey(minus2)) v -= 1;
        return v;
    };
    if (name == "Horizontal") return dir(Key::RightArrow, Key::D, Key::LeftArrow, Key::A);
    if (name == "Vertical") return dir(Key::UpArrow, Key::W, Key::DownArrow, Key::S);
    known = false;
    return 0;
}

float Input::getAxisRaw(std::string_view name) const {
    bool known = false;
    float v = axisRaw(name, known);
    if (!known) warnUnknown("axis", name);
    return v;
}

// The two key axes return the values eased once per frame in inputPhase, so repeated calls in a
// frame agree. Other names have no easing and fall through to the raw reading, including its
// warning.
float Input::getAxis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return getAxisRaw(name);
}

Touch Input::getTouch(int i) const {
    if (i >= 0 && i < touchCount()) return touches_[static_cast<size_t>(i)];
    logWarning(cat("touch ", i, " asked for, but there are ", touchCount()));
    // A caller that ignores the warning gets a touch already marked as over, so it is not taken
    // for a finger on the screen.
    Touch t;
    t.phase = TouchPhase::Canceled;
    return t;
}

// ---- Feeding ----------------------------------------------------------------------------

bool Input::pressKey(std::string_view name) {
    auto k = keyByName(name);
    if (!k) return warnUnknown("key", name);
    pressKey(*k);
    return true;
}

bool Input::releaseKey(std::string_view name) {
    auto k = keyByName(name);
    if (!k) return warnUnknown("key", name);
    releaseKey(*k);
    return true;
}

// Both events are queued at once, yet the tap is seen: applyEvents holds the release back to the
// frame after the press. The result tells whether the name was known, not whether the key changed
// state.
bool Input::tapKey(std::string_view name) {
    auto k = keyByName(name);
    if (!k) return warnUnknown("key", name);
    pressKey(*k);
    releaseKey(*k);
    return true;
}

// The check here is what allows applyEvents to index its arrays with the stored code unchecked.
// None is dropped because it stands for no key.
void Input::pressKey(Key k) {
    if (k != Key::None && idx(k) < kKeys)
        queue_.push_back({Kind::KeyDown, static_cast<int>(k), {}, 0});
}
void Input::releaseKey(Key k) {
    if (k != Key::None && idx(k) < kKeys)
        queue_.push_back({Kind::KeyUp, static_cast<int>(k), {}, 0});
}
// Takes an absolute position; the movement is worked out only when the event is applied, against
// the position at that moment.
void Input::moveMouse(Vec2 pos) { queue_.push_back({Kind::MouseMove, 0, pos, 0}); }
void Input::pressMouseButton(int b) {
    if (b >= 0 && b < kMouseButtons) queue_.push_back({Kind::MouseDown, b, {}, 0});
}
void Input::releaseMouseButton(int b) {
    if (b >= 0 && b < kMouseButtons) queue_.push_back({Kind::MouseUp, b, {}, 0});
}
// An infinite or NaN amount is dropped because it would spoil the whole frame's scroll sum.
void Input::scroll(float notches) {
    if (std::isfinite(notches)) queue_.push_back({Kind::Scroll, 0, {}, notches});
}
// The id may be any number, since touches are found by searching for it and it is never used as an
// array index.
void Input::beginTouch(int id, Vec2 pos) { queue_.push_back({Kind::TouchBegin, id, pos, 0}); }
void Input::moveTouch(int id, Vec2 pos) { queue_.push_back({Kind::TouchMove, id, pos, 0}); }
void Input::endTouch(int id, Vec2 pos) { queue_.push_back({Kind::TouchEnd, id, pos, 0}); }
void Input::cancelTouch(int id) { queue_.push_back({Kind::TouchCancel, id, {}, 0}); }

// Goes by the state applied so far and queues ordinary releases, so keys still read as held until
// the next inputPhase and then give their usual up edges. Touches that have already finished are
// skipped, as inputPhase is about to remove them.
void Input::releaseAll() {
    for (size_t i = 1; i < kKeys; ++i)
        if (held_[i]) releaseKey(static_cast<Key>(i));
    for (int b = 0; b < kMouseButtons; ++b)
        if (mouseHeld_[static_cast<size_t>(b)]) releaseMouseButton(b);
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            cancelTouch(t.fingerId);
}

// ---- The frame --------------------------------------------------------------------------

void Input::mouseButtonEdge(int b, bool down, bool fromTouch) {
    auto i = static_cast<size_t>(b);
    // A repeated press or release changes nothing, so edges are set only on a real change of
    // state.
    if (mouseHeld_[i] == down) return;
    mouseHeld_[i] = down;
    (down ? mouseDown_ : mouseUp_)[i] = true;
    // Only the left button makes a pointer event. For a finger applyTouch has already queued one
    // under the finger's own id, and a second one here would report the same press twice.
    if (b == 0 && !fromTouch) pointerEvents_.push_back({kMousePointer, down, mousePos_, false});
}

void Input::inputPhase() {
    // Unscaled time keeps the axes easing and the touch times running while the time scale is 0.
    float dt = engine_.time().unscaledDeltaTime;
    // Clearing has to come before applyEvents, which both sets these flags and reads them to
    // detect conflicts. Held keys and buttons are left alone.
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    pointerEvents_.clear();
    mouseDelta_ = {};
    scrollFrame_ = 0;
    // A finished touch was visible for the whole previous frame and goes now, which also frees its
    // finger id for a new touch.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Surviving touches count as stationary until an event in this frame says otherwise. Their
    // deltaTime grows until a move resets it to 0.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime += dt;
    }
    applyEvents();
    // Eased after the events, so a key pressed in this frame already moves the axis in this frame.
    horizontal_ = ease(horizontal_, getAxisRaw("Horizontal"), dt);
    vertical_ = ease(vertical_, getAxisRaw("Vertical"), dt);
}

// Applies events in order until one conflicts. Two taps of a key queue down, up, down, up; each
// conflicts with the edge before it, so they take four frames, one edge in each.
void Input::applyEvents() {
    size_t n = 0;
    for (; n < queue_.size(); ++n) {
        const Raw& r = queue_[n];
        auto i = static_cast<size_t>(r.code);
        bool conflict = false;
        switch (r.kind) {
            case Kind::KeyDown:
                // A key that went up in this frame may not go down again in it, or up_ and down_
                // would both be set and the order lost.
                if (up_[i])
                    conflict = true;
                else if (!held_[i])
                    held_[i] = down_[i] = true;
                break;
            case Kind::KeyUp:
                if (down_[i])
                    conflict = true;
                else if (held_[i])
                    held_[i] = false, up_[i] = true;
                break;
            case Kind::MouseMove:
                // Movements add up: from x = 0, moves to 3 and then 5 in one frame give a delta of
                // 5.
                mouseDelta_ = mouseDelta_ + (r.pos - mousePos_);
                mousePos_ = r.pos;
                break;
            case Kind::MouseDown:
                if (mouseUp_[i])
                    conflict = true;
                else
                    mouseButtonEdge(r.code, true, false);
                break;
            case Kind::MouseUp:
                if (mouseDown_[i])
                    conflict = true;
                else
                    mouseButtonEdge(r.code, false, false);
                break;
            case Kind::Scroll:
                scrollFrame_ += r.amount;
                break;
            default:
                // The remaining kinds are touches; false from applyTouch means that the event must
                // wait.
                conflict = !applyTouch(r);
                break;
        }
        if (conflict) break;  // the rest waits for the next frame, in order
    }
    // On a conflict the loop stops before counting that event, so it stays at the front and is
    // tried first in the next frame.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
}

// Applies one touch event and returns false if it must be tried again next frame. An event that no
// longer concerns a known finger returns true, because false would block the queue behind it.
bool Input::applyTouch(const Raw& r) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == r.code; });
    // True only for the finger that currently drives the mouse; its moves and its lift are
    // mirrored to the mouse state below.
    bool primary = simulateMouseWithTouches && mouseFinger_ && *mouseFinger_ == r.code;
    auto moveTo = [&](Touch& t, Vec2 pos) {
        // Added rather than assigned, so several moves in one frame report their total distance.
        t.deltaPosition = t.deltaPosition + (pos - t.position);
        t.position = pos;
        t.deltaTime = 0;
        if (primary) {
            mouseDelta_ = mouseDelta_ + (pos - mousePos_);
            mousePos_ = pos;
        }
    };
    switch (r.kind) {
        case Kind::TouchBegin: {
            // A second begin for a finger still down is treated as a move. If that finger ended in
            // this frame, the new touch waits until the old entry has been removed.
            if (it != touches_.end()) {
                if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)
                    return false;
                // Began is kept even when the finger moves in the same frame, so the start of a
                // touch is not overwritten; the movement still shows in deltaPosition.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                moveTo(*it, r.pos);
                return true;
            }
            Touch t;
            t.fingerId = r.code;
            t.position = r.pos;
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            pointerEvents_.push_back({r.code, true, r.pos, false});
            // The first finger takes the mouse and later ones leave it alone. If the left button
            // went up in this frame the finger does not take it, as that would set both edges at
            // once.
            if (simulateMouseWithTouches && !mouseFinger_ && !mouseUp_[0]) {
                mouseFinger_ = r.code;
                mouseDelta_ = mouseDelta_ + (r.pos - mousePos_);
                mousePos_ = r.pos;
                mouseButtonEdge(0, true, true);
            }
            return true;
        }
        case Kind::TouchMove:
            if (it == touches_.end())
                return true;  // a finger that never touched down: nothing to move
            // The move waits one frame, by which time inputPhase has removed the touch, and is
            // then dropped as belonging to an unknown finger.
            if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return false;
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            moveTo(*it, r.pos);
            return true;
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            if (it == touches_.end()) return true;
            // A finger that lands and lifts within one frame therefore shows Began in that frame
            // and Ended in the next.
            if (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended ||
                it->phase == TouchPhase::Canceled)
                return false;  // shown in the next frame, so each phase is seen once
            bool cancel = r.kind == Kind::TouchCancel;
            // A cancel carries no position of its own, so the touch keeps its last one, which the
            // pointer event then reports.
            if (!cancel) moveTo(*it, r.pos);
            it->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            pointerEvents_.push_back({r.code, false, it->position, cancel});
            // Releasing the button and forgetting the finger go together: while mouseFinger_ is
            // set no other finger can take over the mouse.
            if (primary) {
                mouseButtonEdge(0, false, true);
                mouseFinger_.reset();
            }
            return true;
        }
        default:
            return true;
    }
}

}  // namespace sd
