/*
 * Runs one asynchronous scene load as a sequence stepped once per frame. The operation is held in
 * `asyncLoad`, so the sequence and ContinueLoadScene can both release the activation that is
 * withheld at first.
 */
#include "frontend/LoadScene.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "play/Show.h"
#include "play/Singletons.h"

SD_REGISTER(LoadScene)

void LoadScene::start() { startSequence(LoadYourAsyncScene()); }

void LoadScene::setLabel(const std::string& text) {
    if (sd::Text* t = tk::labelOf(Loadingtext.get())) t->text = text;
}

sd::Sequence LoadScene::LoadYourAsyncScene() {
    if (SceneName.empty() || engine().buildIndexOf(SceneName) < 0) {
        sd::logWarning(SceneName.empty() ? std::string("LoadScene: no scene name was written; nothing to load")
                                         : sd::cat("LoadScene: \"", SceneName, "\" is not a scene of the build; nothing to load"));
        co_return;
    }
    asyncLoad = engine().loadSceneAsync(SceneName);
    asyncLoad->allowSceneActivation = false;
    for (;;) {
        if (asyncLoad->isDone) co_return;
        const float progress = asyncLoad->progress;
        // Progress 0.9 already means ready, so the bar is scaled to be full there: 0.45 fills half
        // of it, while the label, taken from the unscaled value, reads 45%.
        const float fill = std::clamp(progress / 0.9f, 0.0f, 1.0f);
        if (sd::Image* bar = loadingslider.get()) {
            bar->setFillAmount(fill);
            loadingvalue = static_cast<int>(progress * 100);
            setLabel(std::to_string(loadingvalue) + "%");
        }
        if (progress >= 0.9f) {
            setLabel("100%");
            asyncLoad->allowSceneActivation = true;
        }
        co_await sd::NextFrame{};
    }
}

// Releases the activation without waiting for the sequence; before a load has begun `asyncLoad` is
// null and nothing is released.
void LoadScene::ContinueLoadScene() {
    if (AdMediator* ads = tk::findAdMediator(engine())) ads->Unity_Admob();
    if (asyncLoad) asyncLoad->allowSceneActivation = true;
}
