/*
 * Turns an Esc press into a click on one marked button. target() maps each drawn graphic to its
 * place in the draw order, hit-tests the usable marked buttons at their centres and keeps the one
 * placed highest; press() passes it to the UISystem, which may still refuse the click.
 */
#include "frontend/BackKey.h"

#include <unordered_map>

#include "frontend/BackButton.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

BackKey::BackKey(sd::Engine& engine) : engine_(engine) {
    // Created after the input and the interface, so its input phase sees the frame's keys.
    engine.service<sd::Input>();
    engine.service<sd::UISystem>();
}

sd::Button* BackKey::target() const {
    auto buttons = engine_.findObjectsOfType<BackButton>();
    if (buttons.empty()) return nullptr;
    const sd::UISystem& ui = engine_.service<sd::UISystem>();
    const auto order = ui.drawOrder();
    std::unordered_map<const sd::Graphic*, size_t> place;
    place.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) place.emplace(order[i], i);

    sd::Button* best = nullptr;
    size_t bestPlace = 0;
    for (BackButton* mark : buttons) {
        if (!mark->isActiveAndEnabled()) continue;
        sd::GameObject& obj = mark->gameObject();
        auto* button = obj.getComponent<sd::Button>();
        auto* look = obj.getComponent<sd::Graphic>();
        if (!button || !look || !button->isInteractable()) continue;
        const auto hit = ui.hitTest(look->screenRect().center());
        // The handler must be the button's own object, but the graphic that was hit may be a
        // different one, so the place is looked up from the hit and not from look.
        if (!hit || hit->handler.get() != &obj) continue;  // covered, or off the screen
        const auto at = place.find(hit->graphic.get());
        if (at == place.end()) continue;
        if (!best || at->second > bestPlace) best = button, bestPlace = at->second;
    }
    return best;
}

bool BackKey::press() {
    sd::Button* b = target();
    return b && engine_.service<sd::UISystem>().click(*b);
}

void BackKey::inputPhase() {
    if (engine_.service<sd::Input>().getKeyDown(sd::Key::Escape)) press();
}
