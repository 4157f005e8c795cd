#include "track/FailVolume.h"

#include "play/GameManager.h"
#include "track/PlayerDetection.h"

SD_REGISTER(FailVolume)

void FailVolume::onTriggerEnter(sd::Collider& other) {
    sd::GameObject& obj = other.gameObject();
    sd::Rigidbody* body = other.getComponent<sd::Rigidbody>();
    if (!body) body = obj.getComponentInParent<sd::Rigidbody>();
    sd::GameObject* owner = body ? &body->gameObject() : &obj;
    if (!owner->getComponent<PlayerDetection>()) {
        // A crate or a loose part: nothing lands down there, so it goes.
        if (body && !owner->compareTag("Player")) engine().destroy(*owner);
        return;
    }
    if (failed) return;
    failed = true;
    startSequence(failAfterDelay(sd::Ref<sd::Rigidbody>(body)));
}

sd::Sequence FailVolume::failAfterDelay(sd::Ref<sd::Rigidbody> car) {
    co_await sd::WaitSeconds{delay};
    // The car stops falling once the panel is up.
    if (sd::Rigidbody* body = car.get()) body->setKinematic(true);
    if (GameManager* gm = GameManager::instance.get()) gm->onLevelFailed();
}
