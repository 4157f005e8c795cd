#pragma once
// The real classic scenes for the tests: an engine with an in-memory store and the game's build
// list, and helpers to reach the level controller, the car and tagged scene objects.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/GameManager.h"

class ClassicScene : public ::testing::Test {
  protected:
    ClassicScene() {
        engine.setPrefs(sd::PreferenceStore::inMemory());
        content::registerScenes(engine);
    }

    // Loads SCENE and runs two frames, so everything has started.
    void load(const std::string& scene) {
        engine.loadScene(scene);
        engine.runFrames(2);
    }
    void play(int level, int mode = 1) {
        prefs().setInt("Mode", mode);
        prefs().setInt("LevelSelected", level);
        load("GamePlay");
    }

    sd::PreferenceStore& prefs() { return engine.prefs(); }
    GameManager& gm() { return *GameManager::instance; }
    sd::CarController* car() { return sd::CarController::current(); }
    // The object at PATH from an active root; the objects below it may be inactive.
    sd::GameObject& object(const std::string& path) {
        const size_t slash = path.find('/');
        sd::GameObject* g = engine.find(path.substr(0, slash));
        if (g && slash != std::string::npos) g = g->findChild(path.substr(slash + 1));
        if (!g) throw std::runtime_error("no object " + path);
        return *g;
    }
    // The first active object tagged TAG with a collider.
    sd::Collider& tagged(const std::string& tag) {
        sd::GameObject* g = engine.findWithTag(tag);
        if (!g || !g->getComponent<sd::Collider>()) throw std::runtime_error("no collider tagged " + tag);
        return *g->getComponent<sd::Collider>();
    }
    // What the physics layer delivers when the car enters a volume or hits a solid object.
    void enter(sd::Collider& volume) { engine.sendTrigger(car()->gameObject(), 0, volume); }
    void hit(sd::Collider& solid) {
        sd::Collision c;
        c.collider = &solid;
        c.gameObject = &solid.gameObject();
        engine.sendCollision(car()->gameObject(), 0, c);
    }
    float timeScale() const { return engine.time().timeScale; }

    sd::Engine engine;
};
