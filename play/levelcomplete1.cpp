/*
 * Ends the drift run when the player enters the volume, reading the gate state and calling the
 * score counter by name through reflection.
 */
#include "play/levelcomplete1.h"

#include "platform/physics/Components.h"
#include "play/Singletons.h"

SD_REGISTER(levelcomplete1)

void levelcomplete1::onTriggerEnter(sd::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    sd::Component* gates = tk::findSingleton(engine(), "checkpoint");
    bool* canFinish = gates ? tk::fieldAs<bool>(*gates, "canfinish") : nullptr;
    if (canFinish && *canFinish) tk::callSingleton(engine(), "ScoreManager", "complete");
}
