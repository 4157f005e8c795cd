/*
 * Reports its own object's name to the checkpoint chain when a collider tagged Player enters.
 */
#include "drift/driftmap.h"

#include "drift/checkpoint.h"
#include "platform/physics/Components.h"

SD_REGISTER(driftmap)

void driftmap::onTriggerEnter(sd::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (checkpoint* chain = checkpoint::instance.get()) chain->collidedwith(gameObject().name);
}
