#pragma once
// Playing the menus with the mouse in the window tests: run frames until a scene is up, and
// click an object where it is drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowApp.h"

namespace wtest {

// Runs frames until SCENE is active (and one more, so its objects have started).
inline bool reachScene(sd::Engine& engine, sd::WindowApp& app, const std::string& scene, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!app.stepOneFrame()) return false;
        if (engine.activeSceneName() == scene) return app.stepOneFrame();
    }
    return false;
}

// Clicks the middle of the active object at PATH with the mouse, then runs three frames.
inline ::testing::AssertionResult clickObject(sd::Engine& engine, sd::WindowApp& app, const std::string& path) {
    sd::GameObject* g = engine.find(path);
    if (!g) return ::testing::AssertionFailure() << path << " is not on screen";
    const sd::Vec2 p = g->getComponent<sd::RectTransform>()->screenRect().center();
    app.sendMouseMotion(p);
    app.sendMouseButton(p, true);
    app.sendMouseButton(p, false);
    for (int i = 0; i < 3; ++i)
        if (!app.stepOneFrame()) return ::testing::AssertionFailure() << "the window closed after clicking " << path;
    return ::testing::AssertionSuccess();
}

}  // namespace wtest
