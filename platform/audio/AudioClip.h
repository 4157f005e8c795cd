#pragma once
// A sound clip as the game refers to it: a name and a length. The sound output (the window's
// synthesiser) picks the sound by name; headless runs only record that it was played.
#include <string>

#include "platform/core/Reflect.h"

namespace sd {

struct AudioClip {
    std::string name;     // empty: no clip assigned
    float length = 1.0f;  // seconds of playback at pitch 1

    AudioClip() = default;
    AudioClip(std::string n, float len = 1.0f) : name(std::move(n)), length(len) {}
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;

    static void describe(Describe<AudioClip>& d) {
        d.field("name", &AudioClip::name).field("length", &AudioClip::length);
    }
};

}  // namespace sd
