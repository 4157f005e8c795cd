#pragma once
// The scene loader with a progress display. A caller writes the target into the shared
// `SceneName` and then either loads "LoadingScene" or activates an overlay that carries a
// loader; the loader starts an asynchronous load when it starts, fills `loadingslider` and
// writes the percentage on `Loadingtext` every frame, and lets the target activate as soon as
// it is ready (progress 0.9, "100%").
//
// With no name written, or a name that is not a scene of the build, nothing loads and the
// loader stays on screen (with a log line saying why).
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

class LoadScene : public sd::Behaviour {
    SD_COMPONENT(LoadScene, sd::Behaviour)
  public:
    sd::Ref<sd::Image> loadingslider;  // optional: without it no percentage is written while loading
    sd::Ref<sd::GameObject> ContinueButton;
    sd::Ref<sd::GameObject> Loadingtext;
    int loadingvalue = 0;

    // The target, shared by every loader; it keeps its last value across scene changes.
    static inline std::string SceneName;

    void start() override;
    void ContinueLoadScene();

    static void describe(sd::Describe<LoadScene>& d) {
        d.field("loadingslider", &LoadScene::loadingslider)
            .field("ContinueButton", &LoadScene::ContinueButton)
            .field("Loadingtext", &LoadScene::Loadingtext)
            .field("loadingvalue", &LoadScene::loadingvalue)
            .op("ContinueLoadScene", &LoadScene::ContinueLoadScene);
    }

  private:
    sd::Sequence LoadYourAsyncScene();
    void setLabel(const std::string& text);
    std::shared_ptr<sd::AsyncOperation> asyncLoad;
};
