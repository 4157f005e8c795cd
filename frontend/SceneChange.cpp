/*
 * Checks a scene index against the build list before loading it, and otherwise logs a warning and
 * stays put.
 */
#include "frontend/SceneChange.h"

#include "platform/base/Log.h"

SD_REGISTER(SceneChange)

void SceneChange::ChangeScene(int sceneNum) {
    if (sceneNum < 0 || sceneNum >= engine().sceneCount()) {
        sd::logWarning(sd::cat("SceneChange: there is no scene ", sceneNum, " in the build list"));
        return;
    }
    engine().loadScene(sceneNum);
}
