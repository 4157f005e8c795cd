/*
 * Sorts trigger contacts by tag and passes the results to the shared GameManager and
 * ParticleManager instances, each checked for null because either may be absent. Coins are handled
 * on the spot by pickCoin. The finish and the hurdle hits instead start sequences that wait and
 * then act, and both of them work through the engine's one time scale.
 */
#include "track/PlayerDetection.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/look/ParticleSystem.h"
#include "play/ClassicWallet.h"
#include "play/GameManager.h"
#include "play/Show.h"
#include "play/Wallet.h"
#include "track/ParticleManager.h"

SD_REGISTER(PlayerDetection)

namespace {
constexpr float kHurdleTimeScale = 0.5f;
constexpr float kHurdleSeconds = 1.0f;       // scaled: two seconds of real time
constexpr float kCelebrationSeconds = 2.5f;  // from the finish to the complete panel
}  // namespace

void PlayerDetection::start() {
    instance = sd::Ref<PlayerDetection>(this);
    // Seeds the running total that pickCoin raises and writes back under "Cash".
    coins = classic::readCash(engine().prefs(), "PlayerDetection");
}

void PlayerDetection::onTriggerEnter(sd::Collider& other) {
    sd::GameObject& obj = other.gameObject();
    GameManager* gm = GameManager::instance.get();
    ParticleManager* fx = ParticleManager::instance.get();

    if (obj.compareTag("Coin")) {
        pickCoin(obj);
    } else if (obj.compareTag("LevelComplete")) {
        // The finish can be touched more than once, for example by re-entering the volume; the
        // flag lets only the first contact start the celebration, so onLevelComplete is called
        // once from here.
        if (completed_) return;
        completed_ = true;
        if (fx) tk::setActive(fx->LevelParticles, true);
        // Ends a hurdle's slow motion. The celebration wait runs on the scaled clock, so at half
        // speed its 2.5 seconds would last 5.
        engine().time().timeScale = 1;
        startSequence(completeAfterCelebration());
    } else if (obj.compareTag("finishRotate")) {
        if (fx) tk::setActive(fx->levelEndCamera, true);
    } else if (obj.compareTag("carStop")) {
        sd::CarController* car = engine().findObjectOfType<sd::CarController>();
        // A kinematic body no longer answers to forces, which holds the car where it is.
        if (sd::Rigidbody* body = car ? car->rigidbody() : nullptr) body->setKinematic(true);
    } else if (obj.compareTag("GameFail")) {
        if (gm) tk::setActive(gm->RccCanvas, false);
    } else if (obj.compareTag("checkpoint")) {
        // Each checkpoint replaces the one before, so the last one touched counts.
        if (gm) gm->checkPoint = sd::Ref<sd::GameObject>(&obj);
    }
}

void PlayerDetection::pickCoin(sd::GameObject& coin) {
    // Paid and stored at once, so a coin survives a crash or leaving before the finish.
    coins = tk::addAmounts(coins, kCoinValue, "Cash");
    engine().prefs().setInt("Cash", coins);
    if (GameManager* gm = GameManager::instance.get()) tk::setLabel(gm->gameCoins, std::to_string(coins));
    ParticleManager* fx = ParticleManager::instance.get();
    // One burst object serves all coins: it is moved to the coin's place before its particles and
    // sound are started, and the coin is destroyed only after its position has been read.
    if (sd::GameObject* burst = fx ? fx->CoinParticles.get() : nullptr) {
        burst->transform().setPosition(coin.transform().position());
        if (auto* particles = burst->getComponent<sd::ParticleSystem>()) particles->play();
        if (auto* sound = burst->getComponent<sd::AudioSource>()) sound->play();
    }
    engine().destroy(coin);
}

sd::Sequence PlayerDetection::completeAfterCelebration() {
    co_await sd::WaitSeconds{kCelebrationSeconds};
    // Looked up after the wait rather than before it, since the manager may have gone in the
    // meantime.
    if (GameManager* gm = GameManager::instance.get()) gm->onLevelComplete();
}

void PlayerDetection::onCollisionEnter(const sd::Collision& c) {
    if (!c.gameObject || !c.gameObject->compareTag("hurdle")) return;
    engine().time().timeScale = kHurdleTimeScale;
    startSequence(slowMotion());
}

sd::Sequence PlayerDetection::slowMotion() {
    co_await sd::WaitSeconds{kHurdleSeconds};
    engine().time().timeScale = 1;
}
