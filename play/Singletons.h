#pragma once
// Reaching the optional singletons of other subsystems: the ad mediator, the click-sound
// player, the analytics service and the device. Each call is a typed call through the
// singleton's registered `instance` (state/AdMediator.h, play/ClickSound.h) and is skipped
// when none is registered, so the gameplay works the same with or without them.
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "state/AdMediator.h"

namespace tk {

// The live ad mediator; null when none has started.
inline AdMediator* findAdMediator(sd::Engine&) { return AdMediator::instance.get(); }

// Asks the ad mediator for a rewarded video with TAG; false when there is no mediator.
bool requestRewardVideo(sd::Engine& engine, const std::string& tag);
// Asks the ad mediator for an interstitial (its primary-first "Admob_Unity").
bool requestInterstitial(sd::Engine& engine);

// The button click of the click-sound player. Skipped when there is no player.
void playClickSound(sd::Engine& engine);

// Reports a named event to the analytics service.
void reportEvent(sd::Engine& engine, std::string_view name);

// Short vibration of the device.
void vibrate(sd::Engine& engine);

// Opens LINK in the system browser; only http and https addresses are accepted, anything else
// is refused with a warning. Never passes through a shell.
bool openInBrowser(sd::Engine& engine, std::string_view link);

}  // namespace tk
