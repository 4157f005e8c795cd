/*
 * Polls the toggle every frame and copies its state onto the two faces, so a change made from code
 * shows as well.
 */
#include "settings/togglebutton.h"

#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

SD_REGISTER(togglebutton)

void togglebutton::update() {
    sd::GameObject* g = button1.get();
    const sd::Toggle* toggle = g ? g->getComponent<sd::Toggle>() : nullptr;
    // With no object or no toggle, both faces stay as they are.
    if (!toggle) return;
    const bool on = toggle->isOn();
    if (auto* image = g->getComponent<sd::Image>()) image->setEnabled(!on);
    if (sd::Transform* face = g->transform().getChild(0)) face->gameObject().setActive(on);
}
