#include "track/jump.h"

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "play/TemplateList.h"

SD_REGISTER(jump)

void jump::start() { onetime = true; }

sd::GameObject* jump::currentRamp() {
    Custom* game = Custom::instance.get();
    if (!game) return nullptr;
    // Only the stunt modes play a stunt level: elsewhere (car attack, test drive, drift) the
    // car drives far below every ramp and would run in slow motion for good. The endless run
    // plays its own track whatever level is stored.
    const sd::PreferenceStore& prefs = engine().prefs();
    if (&prefs != prefsRead_ || prefs.revision() != prefsRevision_) {
        prefsRead_ = &prefs;
        prefsRevision_ = prefs.revision();
        modes_ = prefs.getInt("modes");
        storedLevel_ = prefs.getInt("stuntLevels");
    }
    const int modes = modes_;
    if (modes != 1 && modes != 3) return nullptr;
    const int index = modes == 3 ? game->stuntLevels : storedLevel_;
    auto warnOnce = [this](std::string text) {
        if (text == lastWarning_) return;
        sd::logWarning(text);
        lastWarning_ = std::move(text);
    };
    if (index < 0 || static_cast<size_t>(index) >= game->Levels.size() || !game->Levels[index]) {
        warnOnce(sd::cat("jump: no stunt level template at index ", index, " (",
                         game->Levels.size(), " levels); no slow motion"));
        return nullptr;
    }
    sd::GameObject& level = *game->Levels[index];
    // A level this load did not build (play/TemplateList.h): after a finish the next level is
    // stored while the car is still on the one it finished. Nothing to measure against.
    if (tk::isStandIn(level)) return nullptr;
    if (rampIndex_ == index && rampLevel_.get() == &level)
        if (sd::GameObject* known = ramp_.get()) return known;
    const std::string mission = sd::cat("Mission ", index);
    sd::GameObject* ramp = level.findChild(mission + "/ramp");
    if (!ramp) {
        warnOnce(
            sd::cat("jump: \"", level.name, "\" has no \"", mission, "/ramp\"; no slow motion"));
        return nullptr;
    }
    lastWarning_.clear();
    rampLevel_ = sd::Ref<sd::GameObject>(&level);
    rampIndex_ = index;
    ramp_ = sd::Ref<sd::GameObject>(ramp);
    return ramp;
}

void jump::update() {
    sd::GameObject* ramp = currentRamp();
    if (!ramp) return;
    distance = rampPosition_.of(*ramp).y - transform().position().y;
    // Positive means the car is below: a ramp at height 50 and a car at 8 give 42, which passes
    // 40. Clearing onetime stops the following frames from starting more sequences.
    if (distance >= kDropForSlowMotion && onetime) {
        engine().time().timeScale = kSlowTimeScale;
        onetime = false;
        startSequence(slowMotion());
    }
}

sd::Sequence jump::slowMotion() {
    co_await sd::WaitSeconds{kSlowSeconds};
    engine().time().timeScale = 1;
    // Re-armed only after normal speed is back, so one slow-down ends before another begins.
    onetime = true;
}
