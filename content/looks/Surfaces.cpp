/*
 * Tags materials with the surface pattern they are drawn with, either directly or by looking up
 * the material's name in a prefix table. The tag is written into the material itself, so
 * everything sharing that material changes with it.
 */
#include "content/looks/Surfaces.h"

#include <array>
#include <utility>

namespace content::looks {

sd::MaterialPtr setSurface(const sd::MaterialPtr& m, Surface kind) {
    if (m) m->setFloat("_Surface", static_cast<float>(kind));
    return m;
}

// Case counts, and only the start of NAME is compared, so "ClassicRoad" needs its own row.
// "RoadPaint" must stay above "Road", or painted lines would turn to asphalt.
Surface surfaceForName(std::string_view name) {
    // First match by the start of the name; painted lines on a road are paint, not asphalt.
    static constexpr std::array<std::pair<std::string_view, Surface>, 23> kNames{{
        {"RoadPaint", Surface::Plain},
        {"Road", Surface::Asphalt},
        {"Asphalt", Surface::Asphalt},
        {"Junction", Surface::Asphalt},
        {"Tarmac", Surface::Asphalt},
        {"Grass", Surface::Grass},
        {"IslandGrass", Surface::Grass},
        {"Lawn", Surface::Grass},
        {"Pavement", Surface::Concrete},
        {"Kerb", Surface::Concrete},
        {"Barrier", Surface::Concrete},
        {"Stand", Surface::Concrete},
        {"Pier", Surface::Concrete},
        {"Concrete", Surface::Concrete},
        {"Wall ", Surface::Wall},
        {"Windows", Surface::Windows},
        {"Sand", Surface::Dirt},
        {"IslandRock", Surface::Dirt},
        {"Dirt", Surface::Dirt},
        {"Glass", Surface::Glass},
        {"Ground", Surface::Grass},
        {"ClassicRoad", Surface::Asphalt},
        {"ClassicPillar", Surface::Concrete},
    }};
    for (const auto& [prefix, kind] : kNames)
        if (name.starts_with(prefix)) return kind;
    return Surface::Plain;
}

sd::MaterialPtr surfaceByName(const sd::MaterialPtr& m) {
    // A kind set earlier wins over the name, even Plain. Null passes straight through.
    if (!m || m->hasProperty("_Surface")) return m;
    if (Surface kind = surfaceForName(m->name); kind != Surface::Plain) setSurface(m, kind);
    return m;
}

}  // namespace content::looks
