/*
 * Switches the Image and child 0 oppositely, skipping either if absent.
 */
#include "scenery/buttonsanim.h"

SD_REGISTER(buttonsanim)

void buttonsanim::look(bool up) {
    if (auto* img = getComponent<sd::Image>()) img->setEnabled(up);
    if (sd::Transform* pressed = transform().getChild(0)) pressed->gameObject().setActive(!up);
}
