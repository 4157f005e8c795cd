/*
 * Steps through the gates by expected name: passing "Collider (18)" raises the index to 19, which
 * equals kGates and sets canfinish for good.
 */
#include "drift/checkpoint.h"

SD_REGISTER(checkpoint)

std::string checkpoint::gateName(int index) { return "Collider (" + std::to_string(index) + ")"; }

void checkpoint::start() {
    instance = sd::Ref<checkpoint>(this);
    GateChain::instance = this;
    currentcollider = gateName(collidernum);
}

void checkpoint::collidedwith(std::string gate) {
    if (gate != currentcollider) return;
    ++collidernum;
    currentcollider = gateName(collidernum);
    if (collidernum == kGates) canfinish = true;
}
