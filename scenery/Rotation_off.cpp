/*
 * Both trigger callbacks end in one method, which switches the SpeedCapture on mytrigger's object
 * rather than anything on this one.
 */
#include "scenery/Rotation_off.h"

#include "police/SpeedCapture.h"

SD_REGISTER(Rotation_off)

void Rotation_off::set(sd::Collider& other, bool on) {
    if (!other.gameObject().compareTag("Player")) return;
    sd::GameObject* g = mytrigger.get();
    if (SpeedCapture* capture = g ? g->getComponent<SpeedCapture>() : nullptr)
        capture->setEnabled(on);
}
