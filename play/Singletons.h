#pragma once
// Reaching the optional singletons of other subsystems (the ad mediator, the click-sound
// player, the drift score counter and its gate chain, the boost controller) without linking
// their libraries: they are found by their registered type name among the active objects of
// the loaded scenes, and their operations and fields are used through reflection. Every call
// is skipped when the type is not part of the program or no such object is active, so the
// gameplay works the same before and after those subsystems exist.
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace tk {

// The component of the named type that plays the singleton: the last one found among the
// active objects of the loaded scenes (the one that awoke last). Null when there is none.
sd::Component* findSingleton(sd::Engine& engine, std::string_view typeName);

// The ad mediator "AdCalls": the live one is the copy kept in the persistent scene; a copy in
// a freshly loaded scene is used only when there is no persistent one.
sd::Component* findAdMediator(sd::Engine& engine);

// Calls OP on the named singleton; false (and nothing happens) when it is absent.
bool callSingleton(sd::Engine& engine, std::string_view typeName, std::string_view op,
                   const sd::Value& arg = {});

// A declared field of C, when it has exactly the C++ type T; null otherwise.
template <class T>
T* fieldAs(sd::Component& c, std::string_view name) {
    const sd::FieldInfo* f = c.type().findField(name);
    if (!f || f->type != sd::fieldTypeOf<T>()) return nullptr;
    return static_cast<T*>(f->access(&c));
}

// Asks the ad mediator for a rewarded video with TAG; false when there is no mediator.
bool requestRewardVideo(sd::Engine& engine, const std::string& tag);
// Asks the ad mediator for an interstitial (its primary-first "Admob_Unity").
bool requestInterstitial(sd::Engine& engine);

// The button click of the click-sound player "TK_SoundManager": its buttonMainSound played
// once on its soundSource. Skipped when there is no player.
void playClickSound(sd::Engine& engine);

// Reports a named event to the analytics service.
void reportEvent(sd::Engine& engine, std::string_view name);

// Short vibration of the device.
void vibrate(sd::Engine& engine);

// Opens LINK in the system browser; only http and https addresses are accepted, anything else
// is refused with a warning. Never passes through a shell.
bool openInBrowser(sd::Engine& engine, std::string_view link);

}  // namespace tk
