/*
 * Stores the launch flags first, then waits out the splash in a sequence and loads the next scene.
 */
#include "frontend/SplashPanel.h"

#include "platform/prefs/PreferenceStore.h"

SD_REGISTER(SplashPanel)

void SplashPanel::start() {
    auto& prefs = engine().prefs();
    prefs.setInt("zerostart", 1);
    prefs.setInt("zerostart1", 1);
    startSequence(changeScene());
}

sd::Sequence SplashPanel::changeScene() {
    co_await sd::WaitSeconds{kSeconds};
    engine().loadScene(1);
}
