#include "track/KillPlane.h"

#include "track/GameTriggers.h"

SD_REGISTER(KillPlane)

float KillPlane::height() {
    const std::uint64_t writes = engine().watchedWrites();
    if (!heightKnown_ || !transform().watched() || writes != heightWrites_) {
        transform().watch();
        heightWrites_ = writes;
        height_ = transform().position().y;
        heightKnown_ = true;
    }
    return height_;
}

void KillPlane::fixedUpdate() {
    GameTriggers* car = GameTriggers::instance.get();
    if (!car || !car->gameObject().activeInHierarchy()) return;
    if (car->transform().position().y < height()) car->caughtFall();
}
