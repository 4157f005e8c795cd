/*
 * Passes each collision of its object to the registered ScoreManager, and switches the wheel
 * smokes found by name at start.
 */
#include "drift/carcollide.h"

#include "drift/ScoreManager.h"

SD_REGISTER(carcollide)

void carcollide::start() {
    ins = sd::Ref<carcollide>(this);
    smokes = sd::Ref<sd::GameObject>(engine().find("WheelSmokes"));
}

void carcollide::onCollisionEnter(const sd::Collision&) {
    if (ScoreManager* counter = ScoreManager::instance.get()) counter->wastescore();
}

void carcollide::setSmokes(bool on) {
    sd::GameObject* g = smokes.get();
    if (!g) return;
    // Only children 0 and 1 are switched; an absent one is skipped.
    for (size_t i = 0; i < 2; ++i)
        if (sd::GameObject* child = g->child(i)) child->setActive(on);
}

void carcollide::smokeon() { setSmokes(true); }
void carcollide::smokeoff() { setSmokes(false); }
