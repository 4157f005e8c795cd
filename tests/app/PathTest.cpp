// Finding objects, components and fields the way scripts name them.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "app/ObjectPath.h"

using namespace app;

// Checks how path text becomes a scene object, a component or a field. Parsing judges the syntax
// alone; resolving then walks a live fixture::World and fills an error string when it finds
// nothing. The resolving tables assert that parsing succeeds even for paths that lead nowhere, so
// the error text they look for comes from the second stage. Field paths have a stage in between, a
// check against the declared type that needs no instance.
TEST(ObjectPaths, ResolveAgainstTheLoadedScene) {
    fixture::World w;
    struct Case {
        const char* path;
        const char* found;  // the object's path, or null when it must not resolve
        const char* errorPart = "";
    };
    // Child numbers count from zero: Canvas has two children, so #1 is Shop and #5 is refused.
    // After @Type, a dot follows a reference held in a field and a slash goes on to a child, so
    // @Garage.panel/Next passes through the panel object. levels has two elements: [1] exists but
    // its spawn is empty, while [7] is out of range, and the two give different errors.
    const Case cases[] = {
        {"Canvas", "Canvas"},
        {"Canvas/Level Complete/Next",
         "Canvas/Level Complete/Next"},  // inactive parent: still found
        {"Canvas/#1", "Canvas/Shop"},
        {"Garage/#0", "Garage/Spot A"},
        {"@Garage", "Garage"},
        {"@Door", "Canvas/Shop"},
        {"@Garage.panel/Next", "Canvas/Level Complete/Next"},
        {"@Garage.door", "Canvas/Shop"},
        {"@Garage.levels[0].spawn", "Garage/Spot A"},
        {"Nowhere", nullptr, "no root object \"Nowhere\""},
        {"Canvas/Back", nullptr, "\"Canvas\" has no child \"Back\""},
        {"Canvas/#5", nullptr, "has no child #5 (it has 2 children)"},
        {"@Garage.levels[1].spawn", nullptr, "refers to nothing"},
        {"@Garage.levels[7].spawn", nullptr, "has 2 elements, no [7]"},
        {"@Garage.coins", nullptr, "not a reference"},
        {"Car", nullptr, "no root object"},  // templates are not in the scene
    };
    for (const Case& c : cases) {
        ObjectPath p;
        ASSERT_EQ(parseObjectPath(c.path, p), std::nullopt) << c.path;
        std::string error;
        sd::GameObject* g = resolveObject(w.engine, p, error);
        if (c.found) {
            ASSERT_NE(g, nullptr) << c.path << ": " << error;
            EXPECT_EQ(g->path(), c.found);
        } else {
            EXPECT_EQ(g, nullptr) << c.path;
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.path << " -> " << error;
        }
    }
}

TEST(ObjectPaths, AnAmbiguousTypeIsAnError) {
    fixture::World w;
    // The fixture already has one Garage, so this second one leaves @Garage with two candidates;
    // resolving must refuse rather than pick one.
    w.engine.find("Canvas")->addComponent<fixture::Garage>();
    ObjectPath p;
    parseObjectPath("@Garage", p);
    std::string error;
    EXPECT_EQ(resolveObject(w.engine, p, error), nullptr);
    EXPECT_NE(error.find("2 components of type Garage"), std::string::npos) << error;
}

TEST(Targets, NameAComponent) {
    fixture::World w;
    struct Case {
        const char* target;
        const char* type;  // of the component found, or null
        const char* errorPart = "";
    };
    // A target must end at a component. @Garage.door gets there through a reference without naming
    // a type, but panel refers to an object, so it fails alone and, with :Door, fails because that
    // object has no Door.
    const Case cases[] = {
        {"@Garage", "Garage"},
        {"Canvas/Shop:Door", "Door"},
        {"@Garage.door", "Door"},
        {"@Garage.panel:Door", nullptr, "has no Door"},
        {"@Garage.panel", nullptr, "not a component"},
        {"Canvas:Door", nullptr, "\"Canvas\" has no Door"},
    };
    for (const Case& c : cases) {
        Target t;
        ASSERT_EQ(parseTarget(c.target, t), std::nullopt) << c.target;
        std::string error;
        sd::Component* comp = resolveTarget(w.engine, t, error);
        if (c.type) {
            ASSERT_NE(comp, nullptr) << c.target << ": " << error;
            EXPECT_EQ(comp->type().name, c.type);
        } else {
            EXPECT_EQ(comp, nullptr) << c.target;
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.target << " -> " << error;
        }
    }
}

// These fail in the parser, so no World is needed. Canvas/Shop is a good object path but names no
// component type, whereas @Garage.panel in the table above parses, since only resolving shows what
// the field refers to.
TEST(Targets, SyntaxErrors) {
    for (const char* text :
         {"Canvas/Shop", "Canvas/Shop:", "@", "@Garage/Spot A", "Canvas/Shop:Do-or"}) {
        Target t;
        EXPECT_NE(parseTarget(text, t), std::nullopt) << text;
    }
}

TEST(FieldPaths, CheckedAgainstTheTypeAndResolved) {
    fixture::World w;
    const sd::TypeInfo& type = fixture::Garage::staticType();
    struct Case {
        const char* field;
        const char* checkError;  // null when the type declares it
    };
    const Case cases[] = {
        {"coins", nullptr},
        {"levels[1].coinReward", nullptr},
        {"levels[0]", nullptr},
        {"enabled", nullptr},
        {"money", "has no field \"money\""},
        {"levels.coinReward", "not a record"},
        {"coins[0]", "not a list"},
        {"levels[0].stars", "no field \"stars\""},
    };
    for (const Case& c : cases) {
        FieldPath f;
        ASSERT_EQ(parseFieldPath(c.field, f), std::nullopt) << c.field;
        // Only the type is consulted, so an index is not held against the length of a real list;
        // that waits for resolveField.
        auto err = checkFieldPath(type, f);
        if (!c.checkError) {
            // The message is evaluated only when the expectation fails, which is when err holds a
            // value, so the dereference is sound.
            EXPECT_EQ(err, std::nullopt) << c.field << " -> " << *err;
        } else {
            ASSERT_TRUE(err) << c.field;
            EXPECT_NE(err->find(c.checkError), std::string::npos) << c.field << " -> " << *err;
        }
    }
    for (const char* bad : {"", "a..b", ".a", "a.", "a[", "a[x]", "[0]", "a b"}) {
        FieldPath f;
        EXPECT_NE(parseFieldPath(bad, f), std::nullopt) << bad;
    }

    FieldPath f;
    parseFieldPath("levels[1].coinReward", f);
    std::string error;
    auto ref = resolveField(w.garage(), f, error);
    ASSERT_TRUE(ref) << error;
    // The second level starts with a reward of 20. std::get throws if the field's value is not
    // held as an int.
    EXPECT_EQ(std::get<int>(ref->get()), 20);
    EXPECT_TRUE(ref->set(25));
    // Reading the member directly shows that set wrote to the live Garage and not to a copy.
    EXPECT_EQ(w.garage().levels[1].coinReward, 25);
}
