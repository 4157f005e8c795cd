/*
 * Polls the tick box each frame and lets it drive both the button and the stored consent; start()
 * ticks it beforehand for a player who accepted earlier.
 */
#include "frontend/checkok.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

SD_REGISTER(checkok)

void checkok::start() {
    if (engine().prefs().getInt("accepted") != 1) return;
    if (auto* box = getComponent<sd::Toggle>()) box->setIsOn(true);
}

void checkok::update() {
    auto* box = getComponent<sd::Toggle>();
    sd::GameObject* g = button1.get();
    auto* button = g ? g->getComponent<sd::Button>() : nullptr;
    const bool on = box && box->isOn();
    // Compared first, so a box that stays ticked does not write the preference again every frame.
    if (on && engine().prefs().getInt("accepted") != 1) engine().prefs().setInt("accepted", 1);
    if (button) button->interactable = on;
}
