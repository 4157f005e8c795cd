#pragma once
// The surface kinds the window draws with a generated pattern (asphalt grain, grass, concrete
// slabs, facades, windows that light at night) or a special finish (car paint's clear coat,
// glass). A material carries its kind in the float "_Surface"; the colour still tints it.
#include <string_view>

#include "platform/look/Material.h"

namespace content::looks {

enum class Surface {
    Plain = 0,
    Asphalt = 1,
    Grass = 2,
    Concrete = 3,
    Wall = 4,
    Windows = 5,
    Dirt = 6,
    Paint = 10,
    Glass = 11,
};

// Marks M as a surface of KIND; returns M for chaining.
sd::MaterialPtr setSurface(const sd::MaterialPtr& m, Surface kind);

// The kind the game's material names stand for ("Road" and "Asphalt" asphalt, "Grass" and
// "Lawn" grass, "Pavement", "Kerb", "Barrier" and "Stand" concrete, "Wall ..." a facade,
// "Windows", "Sand" and "Rock" dirt, "Glass"); Plain for any other name.
Surface surfaceForName(std::string_view name);
// Marks M with the kind its name stands for, unless it has one or the name stands for none;
// returns M.
sd::MaterialPtr surfaceByName(const sd::MaterialPtr& m);

}  // namespace content::looks
