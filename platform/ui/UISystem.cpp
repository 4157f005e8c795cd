/*
 * Turns presses and releases into calls on PointerHandler components and into slider moves. Events
 * go through handle(), which asks hitTest() for the target; that walks drawOrder() backwards, so
 * what is drawn on top is hit first. pressed_ keeps the target from press to release, so the
 * release reaches the pressed object wherever the pointer is by then. inputPhase() takes the Input
 * service's events first, then moves held sliders, then runs the queue filled by pointerDown(),
 * pointerUp() and tap().
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace sd {

namespace {

// A component that is not a Behaviour is judged by its object's active state alone.
bool live(const Component& c) {
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.gameObject().activeInHierarchy();
}

// Does not ask isInteractable(): a toggle that is not interactable still takes the hit instead of
// passing it to a parent.
bool handles(const GameObject& g) {
    for (auto& c : g.components())
        if ((dynamic_cast<PointerHandler*>(c.get()) || dynamic_cast<Selectable*>(c.get())) &&
            live(*c))
            return true;
    return false;
}

// Root canvases below OBJ (the first canvas on each branch), in hierarchy order.
void findCanvases(GameObject& obj, std::vector<Canvas*>& out) {
    if (!obj.activeInHierarchy()) return;
    // A canvas ends the search on its branch even when disabled, so nothing beneath a disabled one
    // is drawn or hit. Nested canvases are drawn as part of the outer one, and their sortingOrder
    // is not consulted.
    if (Canvas* c = obj.getComponent<Canvas>()) {
        if (c->isActiveAndEnabled()) out.push_back(c);
        return;
    }
    for (auto& ch : obj.children()) findCanvases(*ch, out);
}

void collectGraphics(GameObject& obj, std::vector<Graphic*>& out) {
    if (!obj.activeInHierarchy()) return;
    for (auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            out.push_back(g);
    for (auto& ch : obj.children()) collectGraphics(*ch, out);
}

using HandlerCall = void (PointerHandler::*)();

// Calls FN on every live pointer handler of OBJ; one that throws is logged and the rest go on.
void deliver(GameObject& obj, HandlerCall fn, const char* what) {
    // The targets are fixed up front as Refs because a handler may add or destroy components; each
    // one is checked again just before its call.
    std::vector<Ref<Component>> targets;
    for (auto& c : obj.components())
        if (dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !live(*c)) continue;
        try {
            (dynamic_cast<PointerHandler*>(c)->*fn)();
        } catch (const std::exception& e) {
            logError(cat(c->type().name, ".", what, " on \"", obj.path(), "\" failed: ", e.what()));
        } catch (...) {
            logError(cat(c->type().name, ".", what, " on \"", obj.path(), "\" failed"));
        }
    }
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
    // The input service hands over the frame's presses before this system's input phase.
    engine.service<Input>();
}

void UISystem::setScreenSize(Vec2 size) {
    screenSize_ = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

std::vector<Graphic*> UISystem::drawOrder() const {
    std::vector<Canvas*> canvases;
    for (GameObject* root : engine_.loadedRoots()) findCanvases(*root, canvases);
    // Stable, so equal orders keep hierarchy order: canvases A, B, C with orders 1, 0, 1 come out
    // as B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<Graphic*> out;
    for (Canvas* c : canvases) collectGraphics(c->gameObject(), out);
    return out;
}

std::optional<UISystem::Hit> UISystem::hitTest(Vec2 p) const {
    auto order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->screenRect().contains(p)) continue;
        Hit hit{Ref<Graphic>(g), {}};
        for (GameObject* o = &g->gameObject(); o; o = o->parent()) {
            if (handles(*o)) {
                hit.handler = Ref<GameObject>(o);
                break;
            }
        }
        // The topmost graphic under P ends the search even without a handler, so a plain
        // raycastTarget image blocks the buttons behind it.
        return hit;
    }
    return std::nullopt;
}

// While something covers the game (a full-screen ad) its elements cannot be reached.
bool UISystem::click(Button& button) { return !engine_.covered() && button.press(); }

// True means the toggle could be operated, not that it changed: writing the current value, or a
// switch-off its group refuses, also gives true.
bool UISystem::setToggle(Toggle& toggle, bool on) {
    if (engine_.covered() || !toggle.isInteractable()) return false;
    toggle.setIsOn(on);
    return true;
}

bool UISystem::setSlider(Slider& slider, float value) {
    if (engine_.covered() || !slider.isInteractable()) return false;
    slider.setValue(value);
    return true;
}

// The last field marks an event queued outside a frame; processPending() reports only those to the
// observer.
void UISystem::pointerDown(Vec2 p, int pointerId) {
    queue_.push_back({pointerId, true, p, false, !engine_.inFrame()});
}
void UISystem::pointerUp(Vec2 p, int pointerId) {
    queue_.push_back({pointerId, false, p, false, !engine_.inFrame()});
}
void UISystem::tap(Vec2 p, int pointerId) {
    pointerDown(p, pointerId);
    pointerUp(p, pointerId);
}

// Null both when the pointer holds nothing and when the held object has been destroyed.
GameObject* UISystem::pressedObject(int pointerId) const {
    auto it = pressed_.find(pointerId);
    return it == pressed_.end() ? nullptr : it->second.get();
}

void UISystem::handle(const Event& e) {
    if (e.down) {
        // A second press without a release (a lost event) lets go of the first one.
        if (GameObject* old = pressedObject(e.pointer))
            deliver(*old, &PointerHandler::onPointerUp, "onPointerUp");
        // Erased before the hit test, so a press that lands on nothing leaves no old target
        // behind.
        pressed_.erase(e.pointer);
        auto hit = hitTest(e.pos);
        GameObject* target = hit ? hit->handler.get() : nullptr;
        if (!target) return;
        // Recorded before delivery, so pressedObject() already answers inside onPointerDown.
        pressed_[e.pointer] = Ref<GameObject>(target);
        deliver(*target, &PointerHandler::onPointerDown, "onPointerDown");
        if (Slider* s = target->getComponent<Slider>(); s && s->isInteractable())
            s->setFromScreenPoint(e.pos);
        return;
    }
    auto it = pressed_.find(e.pointer);
    if (it == pressed_.end()) return;
    GameObject* target = it->second.get();
    // The target is read and the entry removed before handlers run, since they may change pressed_
    // and invalidate the iterator.
    pressed_.erase(it);
    if (!target) return;  // destroyed while held
    deliver(*target, &PointerHandler::onPointerUp, "onPointerUp");
    if (e.canceled) return;
    // Handlers are compared, not graphics: down on a button's label and up on its background still
    // clicks, while up over another handler does not.
    auto hit = hitTest(e.pos);
    if (hit && hit->handler.get() == target)
        deliver(*target, &PointerHandler::onPointerClick, "onPointerClick");
}

void UISystem::processPending() {
    if (engine_.covered()) {
        queue_.clear();  // taps on a covered game land on the cover, not on the game
        return;
    }
    // Handlers may queue more events; those run in this pass too, in order.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied because a handler may queue more events, and a growing vector would leave a
        // reference dangling.
        Event e = queue_[i];
        if (observer_ && inInputPhase_ && e.betweenFrames) observer_(e.pointer, e.down, e.pos);
        handle(e);
    }
    queue_.clear();
}

void UISystem::inputPhase() {
    inInputPhase_ = true;
    if (Input* in = engine_.findService<Input>()) {
        // Copied because handlers run inside the loop and could change the service's list.
        std::vector<PointerEvent> events(in->pointerEvents().begin(), in->pointerEvents().end());
        for (const PointerEvent& pe : events)
            handle({pe.pointerId, pe.down, pe.position, pe.canceled, false});
        // Held sliders follow their finger or the mouse.
        std::vector<std::pair<int, Ref<GameObject>>> held(pressed_.begin(), pressed_.end());
        // Walks a copy of pressed_, since listeners of a moved slider may press or release.
        for (auto& [pointer, ref] : held) {
            GameObject* obj = ref.get();
            Slider* s = obj ? obj->getComponent<Slider>() : nullptr;
            if (!s || !s->isInteractable()) continue;
            // The mouse position is applied in every frame its button is down; a finger counts
            // only in frames where its touch is in the Moved phase.
            if (pointer == Input::kMousePointer) {
                if (in->getMouseButton(0)) s->setFromScreenPoint(in->mousePosition());
                continue;
            }
            for (const Touch& t : in->touches())
                if (t.fingerId == pointer && t.phase == TouchPhase::Moved)
                    s->setFromScreenPoint(t.position);
        }
    }
    processPending();
    inInputPhase_ = false;
}

}  // namespace sd
