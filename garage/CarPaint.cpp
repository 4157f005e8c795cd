/*
 * Finds the paintable materials of a car, recolours them, and turns stored item IDs into usable
 * list indices.
 */
#include "garage/CarPaint.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/look/Renderer.h"

namespace garage {

const std::vector<sd::Color>& paintColors() {
    static const std::vector<sd::Color> colors = {
        {1.0f, 1.0f, 1.0f},     // 0: the car's own colour
        {0.80f, 0.05f, 0.05f},  // racing red
        {0.05f, 0.25f, 0.85f},  // deep blue
        {0.98f, 0.78f, 0.05f},  // sunflower yellow
        {0.10f, 0.65f, 0.20f},  // emerald
        {0.95f, 0.95f, 0.97f},  // pearl white
        {0.06f, 0.06f, 0.07f},  // gloss black
        {0.95f, 0.40f, 0.05f},  // tangerine
        {0.55f, 0.10f, 0.75f},  // violet
        {0.95f, 0.35f, 0.65f},  // candy pink
        {0.60f, 0.62f, 0.66f},  // gunmetal silver
        {0.05f, 0.75f, 0.80f},  // turquoise
    };
    return colors;
}

// Materials are compared by pointer, so one shared by several renderers is listed once, at the
// place where it was first met.
std::vector<sd::MaterialPtr> paintMaterials(const sd::GameObject& car) {
    std::vector<sd::MaterialPtr> out;
    for (sd::Renderer* r : car.getComponentsInChildren<sd::Renderer>(true))
        for (const sd::MaterialPtr& m : r->sharedMaterials())
            if (m && m->name.ends_with("Paint") && std::find(out.begin(), out.end(), m) == out.end())
                out.push_back(m);
    return out;
}

void applyPaint(std::span<const sd::MaterialPtr> materials, sd::Color color) {
    for (const sd::MaterialPtr& m : materials)
        if (m) m->setColor(color);
}

int storedItem(const sd::PreferenceStore& prefs, std::string_view key, size_t count, std::string_view who) {
    const int id = prefs.getInt(key);
    // 0 passes even for an empty list, so a caller with no items must still check before indexing.
    // The sign is tested before the cast, because a negative ID would turn into a huge size_t.
    // With 12 items, 11 is returned as it is, while 12 and -1 give the warning and 0.
    if (id == 0 || (id > 0 && static_cast<size_t>(id) < count)) return id;
    sd::logWarning(sd::cat(who, ": stored ", key, " = ", id, " is not one of the ", count,
                           " items; showing item 0 instead"));
    return 0;
}

}  // namespace garage
