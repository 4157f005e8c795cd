#pragma once
// Loads a scene of the build list by its index, at once (a button handler).
#include "platform/core/Engine.h"

class SceneChange : public sd::Behaviour {
    SD_COMPONENT(SceneChange, sd::Behaviour)
  public:
    void ChangeScene(int sceneNum);
    static void describe(sd::Describe<SceneChange>& d) { d.op("ChangeScene", &SceneChange::ChangeScene); }
};
