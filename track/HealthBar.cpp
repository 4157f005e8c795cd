/*
 * Counts down a bar image on rams by the object tagged "Player" and, once it is empty, runs a
 * single takedown. onCollisionEnter feeds takeDown, which uses the two references looked up in
 * start and skips the steps of either one that is absent. The two free helpers do the visible
 * part: one clears running flags, the other darkens the body.
 */
#include "track/HealthBar.h"

#include <algorithm>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/Wallet.h"

SD_REGISTER(HealthBar)

void switchEngineOff(sd::GameObject& car) {
    for (sd::Component* c : car.getComponents<sd::Component>())
        if (bool* running = tk::fieldAs<bool>(*c, "engineRunning")) *running = false;
}

void burnOut(sd::Renderer& renderer) {
    // Caps the loop at the materials present, so a renderer with one material has only index 0
    // touched.
    const size_t n = std::min<size_t>(2, renderer.materialCount());
    for (size_t i = 0; i < n; ++i)
        if (auto m = renderer.material(i)) {
            m->setColor("_Color", sd::Color::black());
            m->setColor("_EmissionColor", sd::Color::black());
        }
}

void HealthBar::start() {
    game = sd::Ref<Gamplay>(engine().findObjectOfType<Gamplay>());
    // The wanted stars live in the police library, which builds on this one.
    _policestar = sd::Ref<sd::Component>(tk::findSingleton(engine(), "PoliceStars"));
}

void HealthBar::onCollisionEnter(const sd::Collision& c) {
    sd::Image* bar = Health.get();
    if (!bar) return;
    if (c.gameObject && c.gameObject->compareTag("Player"))
        bar->setFillAmount(bar->fillAmount() - 0.1f);
    if (bar->fillAmount() <= 0 && !dead) takeDown();
}

void HealthBar::takeDown() {
    // Set before anything else: the car stays in the scene for another 5 seconds, and further hits
    // in that time must not pay again.
    dead = true;
    sd::Engine& e = engine();
    sd::Component* stars = _policestar.get();
    if (stars) e.callOperation(*stars, "StarUpdate");
    switchEngineOff(gameObject());
    if (sd::Renderer* body = carBody.get()) burnOut(*body);
    tk::setActive(Blast, true);
    if (stars)
        if (auto* list = tk::fieldAs<std::vector<sd::Ref<sd::GameObject>>>(*stars, "activecars")) {
            // Matches by object identity, so only this car's own entry leaves the shared list.
            auto it = std::find_if(
                list->begin(), list->end(),
                [this](const sd::Ref<sd::GameObject>& g) { return g.get() == &gameObject(); });
            if (it != list->end()) list->erase(it);
        }
    e.destroy(gameObject(), 5.0f);
    auto& prefs = e.prefs();
    prefs.setInt("Cash", tk::addAmounts(prefs.getInt("Cash"), 100, "Cash"));
    if (game) tk::setActive(game->PoliceTakeDown, true);
}
