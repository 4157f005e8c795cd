/*
 * Lets gameplay code reach other subsystems by type name or through engine services. A lookup goes
 * from the name to its registered TypeInfo, then to an active component, whose operations are
 * called or fields read by reflection; a miss on the way ends in null, false or a silent return.
 * The ad requests take their component from TK_SaveData instead of searching by name.
 */
#include "play/Singletons.h"

#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "state/TK_SaveData.h"

namespace tk {

sd::Component* findSingleton(sd::Engine& engine, std::string_view typeName) {
    const sd::TypeInfo* type = sd::TypeInfo::byName(typeName);
    if (!type) return nullptr;
    auto found = engine.findComponents(*type, false);
    return found.empty() ? nullptr : found.back();
}

sd::Component* findAdMediator(sd::Engine& engine) { return TK_SaveData::adMediator(engine); }

bool callSingleton(sd::Engine& engine, std::string_view typeName, std::string_view op,
                   const sd::Value& arg) {
    sd::Component* c = findSingleton(engine, typeName);
    return c && engine.callOperation(*c, op, arg);
}

bool requestRewardVideo(sd::Engine& engine, const std::string& tag) {
    sd::Component* ads = findAdMediator(engine);
    return ads && engine.callOperation(*ads, "RewardVideo", sd::Value{tag});
}

bool requestInterstitial(sd::Engine& engine) {
    sd::Component* ads = findAdMediator(engine);
    return ads && engine.callOperation(*ads, "Admob_Unity");
}

void playClickSound(sd::Engine& engine) {
    sd::Component* manager = findSingleton(engine, "TK_SoundManager");
    if (!manager) return;
    auto* clip = fieldAs<sd::AudioClip>(*manager, "buttonMainSound");
    auto* source = fieldAs<sd::Ref<sd::AudioSource>>(*manager, "soundSource");
    // clip and source point at fields inside the manager, so the third test is a separate one: the
    // soundSource field can exist with the right type while the reference it holds is unset.
    if (!clip || !source || !*source) return;
    (*source)->playOneShot(*clip);
}

void reportEvent(sd::Engine& engine, std::string_view name) {
    engine.service<sd::Analytics>().report(name);
}

void vibrate(sd::Engine& engine) { engine.service<sd::Device>().vibrate(); }

bool openInBrowser(sd::Engine& engine, std::string_view link) {
    return engine.service<sd::Device>().openURL(link);
}

}  // namespace tk
