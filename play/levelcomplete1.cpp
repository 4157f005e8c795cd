/*
 * Passes the entry of a "Player" collider on to the drift score; with no gate chain instance the
 * entry is ignored.
 */
#include "play/levelcomplete1.h"

#include "platform/physics/Components.h"
#include "play/DriftScoring.h"

SD_REGISTER(levelcomplete1)

void levelcomplete1::onTriggerEnter(sd::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    const GateChain* gates = GateChain::instance.get();
    if (!gates || !gates->finishCounts()) return;
    if (DriftScore* score = DriftScore::instance.get()) score->complete();
}
