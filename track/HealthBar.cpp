/*
 * Collisions drain the health bar until takeDown runs once, using the run object and wanted stars
 * that start looked up. The two free functions keep no state, so other code can stop or blacken a
 * car without a HealthBar.
 */
#include "track/HealthBar.h"

#include <algorithm>
#include <vector>

#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"
#include "play/Show.h"
#include "play/Wallet.h"
#include "track/EngineSwitch.h"

SD_REGISTER(HealthBar)

void switchEngineOff(sd::GameObject& car) {
    for (sd::Component* c : car.getComponents<sd::Component>()) {
        if (auto* controller = dynamic_cast<sd::CarController*>(c))
            controller->engineRunning = false;
        // EngineSwitch is not a component type, so each component is cast to find it.
        if (auto* driver = dynamic_cast<EngineSwitch*>(c)) driver->switchEngineOff();
    }
}

void burnOut(sd::Renderer& renderer) {
    // A renderer with a single material gets just that one blackened.
    const size_t n = std::min<size_t>(2, renderer.materialCount());
    for (size_t i = 0; i < n; ++i)
        if (auto m = renderer.material(i)) {
            m->setColor("_Color", sd::Color::black());
            m->setColor("_EmissionColor", sd::Color::black());
        }
}

void HealthBar::start() {
    game = sd::Ref<Gamplay>(engine().findObjectOfType<Gamplay>());
    _policestar = WantedStars::instance;
}

void HealthBar::onCollisionEnter(const sd::Collision& c) {
    sd::Image* bar = Health.get();
    // Without a bar the car takes no damage and cannot be taken down.
    if (!bar) return;
    if (c.gameObject && c.gameObject->compareTag("Player"))
        bar->setFillAmount(bar->fillAmount() - 0.1f);
    if (bar->fillAmount() <= 0 && !dead) takeDown();
}

void HealthBar::takeDown() {
    // The wreck stays for five more seconds, and this flag keeps further rams from paying again.
    dead = true;
    sd::Engine& e = engine();
    WantedStars* stars = _policestar.get();
    if (stars) stars->StarUpdate();
    switchEngineOff(gameObject());
    if (sd::Renderer* body = carBody.get()) burnOut(*body);
    tk::setActive(Blast, true);
    if (stars) stars->forgetCar(gameObject());
    e.destroy(gameObject(), 5.0f);
    auto& prefs = e.prefs();
    prefs.setInt("Cash", tk::addAmounts(prefs.getInt("Cash"), 100, "Cash"));
    if (game) tk::setActive(game->PoliceTakeDown, true);
}
