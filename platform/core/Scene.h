#pragma once
// Scenes: a named set of root objects plus the templates built with them. Templates live
// outside the scene's hierarchy and are never active; copies of them are made with
// Engine::instantiate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace sd {

class Scene {
public:
    Scene(std::string name, int buildIndex, Engine& engine)
        : name_(std::move(name)), buildIndex_(buildIndex), engine_(&engine) {}
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    // A new object at the scene's root or under PARENT (which must belong to this scene).
    // While a scene is being built nothing awakes; everything awakes once it is loaded.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    GameObject& create(std::string name, GameObject& parent) { return create(std::move(name), &parent); }
    // A template root; give it children with create(name, &templateRoot).
    GameObject& createTemplate(std::string name);

    std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }
    std::span<const std::unique_ptr<GameObject>> templates() const { return templates_; }
    bool live() const { return live_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    bool live_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// An asynchronous scene load. progress rises towards 0.9 while the scene is prepared, waits
// there until allowSceneActivation is set, and is 1 with isDone once the new scene replaced
// the old at the end of that frame.
class AsyncOperation {
public:
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;

private:
    friend class Engine;
    std::string scene;
    int framesPrepared = 0;
};

}  // namespace sd
