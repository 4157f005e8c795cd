/*
 * Passes gameplay requests on to a registered singleton, looked up afresh on each call, or to an
 * engine service. A missing singleton turns the request into a no-op.
 */
#include "play/Singletons.h"

#include "platform/analytics/Analytics.h"
#include "platform/input/Device.h"
#include "play/ClickSound.h"

namespace tk {

bool requestRewardVideo(sd::Engine&, const std::string& tag) {
    AdMediator* ads = AdMediator::instance.get();
    if (ads) ads->RewardVideo(tag);
    // True means only that a mediator took the request, not that a video played.
    return ads != nullptr;
}

bool requestInterstitial(sd::Engine&) {
    AdMediator* ads = AdMediator::instance.get();
    if (ads) ads->Admob_Unity();
    return ads != nullptr;
}

void playClickSound(sd::Engine&) {
    if (ClickSound* click = ClickSound::instance.get()) click->playButtonClick();
}

void reportEvent(sd::Engine& engine, std::string_view name) {
    engine.service<sd::Analytics>().report(name);
}

void vibrate(sd::Engine& engine) { engine.service<sd::Device>().vibrate(); }

bool openInBrowser(sd::Engine& engine, std::string_view link) {
    return engine.service<sd::Device>().openURL(link);
}

}  // namespace tk
