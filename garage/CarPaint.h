#pragma once
// Paint of the TK cars: the shop's colour table and the car body materials a colour goes on.
//
// A car's paint materials are the materials on its renderers (inactive parts included) whose
// name ends in "Paint"; the car templates name their body colour that way. Windows, lights,
// tyres and trim keep their own colours. Colour 0 is always the car's own colour.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/look/Material.h"
#include "platform/prefs/PreferenceStore.h"

namespace sd {
class GameObject;
}

namespace garage {

// The colour table of the TK paint shop by colour ID. Entry 0 stands for the car's own
// colour and is replaced by it wherever the table is used.
const std::vector<sd::Color>& paintColors();

// The distinct paint materials of CAR's renderers, in hierarchy order.
std::vector<sd::MaterialPtr> paintMaterials(const sd::GameObject& car);

// Sets "_Color" of every material to COLOR.
void applyPaint(std::span<const sd::MaterialPtr> materials, sd::Color color);

// A stored item ID (colour, tyre set, spoiler) read from KEY, checked against a list of COUNT
// items. An ID outside the list (a tampered or stale save) reads as 0, the default item, with a
// warning naming WHO; the stored value is left alone.
int storedItem(const sd::PreferenceStore& prefs, std::string_view key, size_t count, std::string_view who);

}  // namespace garage
