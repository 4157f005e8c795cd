/*
 * Flying through stamps the game time and lifts the gate; update polls that stamp to bring it
 * back.
 */
#include "track/RingGate.h"

SD_REGISTER(RingGate)

void RingGate::onTriggerEnter(sd::Collider& other) {
    sd::Rigidbody* body = other.attachedRigidbody();
    const sd::GameObject& owner = body ? body->gameObject() : other.gameObject();
    if (!owner.compareTag("Player")) return;
    ++passes;
    // A second pass restarts the wait: with 4 s, passes at 10 and 12 close it at 16.
    openedAt_ = engine().time().time;
    if (sd::GameObject* g = gate.get()) g->setActive(false);
}

void RingGate::update() {
    if (openedAt_ < 0 || engine().time().time - openedAt_ < openSeconds) return;
    openedAt_ = -1;
    if (sd::GameObject* g = gate.get()) g->setActive(true);
}
