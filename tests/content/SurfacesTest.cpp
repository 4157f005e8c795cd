// The surface kinds the game's material names stand for, and that a kind a builder chose is
// kept.
#include <gtest/gtest.h>

#include "content/looks/Surfaces.h"

using content::looks::Surface;

// Where a word stands in the name matters: "Wall Brick" is Wall but "Garage Wall" is Plain, and
// "RoadPaint" is Plain although "Road 1.3" is Asphalt. An empty name gives Plain.
TEST(Surfaces, MaterialNamesStandForTheirKinds) {
    struct Case {
        const char* name;
        Surface kind;
    } cases[] = {
        {"Road", Surface::Asphalt},
        {"Road 1.3", Surface::Asphalt},
        {"RoadPaint", Surface::Plain},
        {"Asphalt", Surface::Asphalt},
        {"ClassicRoad", Surface::Asphalt},
        {"Grass", Surface::Grass},
        {"IslandGrass", Surface::Grass},
        {"Kerb A", Surface::Concrete},
        {"KerbRed", Surface::Concrete},
        {"Pavement", Surface::Concrete},
        {"Wall Brick", Surface::Wall},
        {"Garage Wall", Surface::Plain},
        {"Windows", Surface::Windows},
        {"Sand", Surface::Dirt},
        {"Glass", Surface::Glass},
        {"Coin", Surface::Plain},
        {"", Surface::Plain},
    };
    for (const Case& c : cases) EXPECT_EQ(content::looks::surfaceForName(c.name), c.kind) << c.name;
}

TEST(Surfaces, ANamedKindNeverOverridesAChosenOne) {
    // The name alone would give Asphalt, so Dirt still being there after surfaceByName shows that
    // the name did not replace the choice.
    auto chosen = std::make_shared<sd::Material>("Road");
    content::looks::setSurface(chosen, Surface::Dirt);
    content::looks::surfaceByName(chosen);
    // The kind is kept on the material as a float property, hence the cast.
    EXPECT_EQ(chosen->getFloat("_Surface"), static_cast<float>(Surface::Dirt));

    // "Coin" maps to Plain, which is left unwritten: the property stays absent.
    auto unnamed = std::make_shared<sd::Material>("Coin");
    content::looks::surfaceByName(unnamed);
    EXPECT_FALSE(unnamed->hasProperty("_Surface")) << "a plain material stays as it was";
    // A null material is accepted and comes back as null.
    EXPECT_EQ(content::looks::surfaceByName(nullptr), nullptr);
}
