/*
 * Enables or disables the SpeedCapture on mytrigger, found by type name, when a collider tagged
 * "Player" enters or leaves.
 */
#include "scenery/Rotation_off.h"

SD_REGISTER(Rotation_off)

void Rotation_off::set(sd::Collider& other, bool on) {
    if (!other.gameObject().compareTag("Player")) return;
    sd::GameObject* g = mytrigger.get();
    const sd::TypeInfo* capture = sd::TypeInfo::byName("SpeedCapture");
    if (!g || !capture) return;
    if (auto* b = dynamic_cast<sd::Behaviour*>(g->getComponent(*capture))) b->setEnabled(on);
}
