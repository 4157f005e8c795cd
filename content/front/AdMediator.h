#pragma once
// The ad mediator's object, which survives scene loads. Every scene that asks for ads carries
// one until a boot scene owns it; a later copy removes itself, so the first one lives on.
namespace sd {
class Scene;
class GameObject;
}  // namespace sd

namespace content {
sd::GameObject& addAdMediator(sd::Scene& scene);
}
