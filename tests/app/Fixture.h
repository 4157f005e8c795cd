/*
 * Builds a small scene with known names, values and references, against which script commands can
 * be tested without the game's content. The describe functions give fields and operations the
 * names by which scripts reach them, so a path such as @Garage.levels[0].spawn walks from the
 * component through the list to an object. World ties it together: it sets an in-memory store,
 * registers the scenes and then loads the fixture, whose build function creates objects before
 * filling the references to them.
 */
#pragma once
// A small scene for the runner's tests: a garage with a level list, references and an
// inactive panel, and an operation to call.
#include <span>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace fixture {

enum class Gear { Park, Drive, Reverse };
// The names are listed in the order of the enumerators, so that index 1 is both Drive and "Drive".
// A new gear must be added at the same position in both. The array is static because the returned
// span merely points into it.
inline std::span<const std::string_view> enumNames(Gear) {
    static constexpr std::string_view names[] = {"Park", "Drive", "Reverse"};
    return names;
}

struct Level {
    int coinReward = 0;
    sd::Ref<sd::GameObject> spawn;
    static void describe(sd::Describe<Level>& d) {
        d.field("coinReward", &Level::coinReward).field("spawn", &Level::spawn);
    }
};

class Door : public sd::Behaviour {
    SD_COMPONENT(Door, sd::Behaviour)
  public:
    int width = 3;
    static void describe(sd::Describe<Door>& d) { d.field("width", &Door::width); }
};

// Holds one field of each kind a script may have to read or write: numbers, text, a flag, an enum,
// a vector, a list of structs and references to an object and to a component.
class Garage : public sd::Behaviour {
    SD_COMPONENT(Garage, sd::Behaviour)
  public:
    int coins = 0;
    float speed = 0;
    std::string title = "Garage";
    bool open = false;
    Gear gear = Gear::Park;
    sd::Vec3 offset{};
    std::vector<Level> levels;
    sd::Ref<sd::GameObject> panel;
    sd::Ref<Door> door;
    // Counts calls of Open, which the open flag cannot do since it stays true after the first. It
    // is left out of describe, so it is read from C++ and not by its field name.
    int calls = 0;

    void Open() { open = true, ++calls; }
    void AddCoins(int n) { coins += n; }
    void Rename(std::string t) { title = std::move(t); }
    // Throws on purpose, to give tests an operation that fails with a known message.
    void Fail() { throw std::runtime_error("jammed"); }

    static void describe(sd::Describe<Garage>& d) {
        d.field("coins", &Garage::coins)
            .field("speed", &Garage::speed)
            .field("title", &Garage::title)
            .field("open", &Garage::open)
            .field("gear", &Garage::gear)
            .field("offset", &Garage::offset)
            .field("levels", &Garage::levels)
            .field("panel", &Garage::panel)
            .field("door", &Garage::door)
            .op("Open", &Garage::Open)
            .op("AddCoins", &Garage::AddCoins)
            .op("Rename", &Garage::Rename)
            .op("Fail", &Garage::Fail);
    }
};

// Canvas
//   Level Complete (inactive)
//     Next
//   Shop [Door]
// Garage [Garage]
//   Spot A, Spot B
inline void build(sd::Scene& s) {
    auto& canvas = s.create("Canvas");
    auto& panel = s.create("Level Complete", canvas);
    s.create("Next", panel);
    // Switching off the parent also takes Next out of the active scene, which gives tests a child
    // that is inactive only through its parent.
    panel.setActive(false);
    auto& shop = s.create("Shop", canvas);
    auto& door = shop.addComponent<Door>();
    auto& garageObj = s.create("Garage");
    auto& a = s.create("Spot A", garageObj);
    s.create("Spot B", garageObj);
    auto& g = garageObj.addComponent<Garage>();
    // The first level points to Spot A. The second has an empty reference, so that a path through
    // levels[1].spawn meets the null case.
    g.levels = {Level{10, sd::Ref<sd::GameObject>(&a)}, Level{20, {}}};
    g.panel = sd::Ref<sd::GameObject>(&panel);
    g.door = sd::Ref<Door>(&door);
    s.createTemplate("Car");
}

// An engine with the fixture scene loaded and an in-memory store.
struct World {
    sd::Engine engine;
    World() {
        engine.setPrefs(sd::PreferenceStore::inMemory());
        engine.registerScene("Fixture", build);
        engine.registerScene("Other", [](sd::Scene& s) { s.create("Plain"); });
        engine.loadScene("Fixture");
    }
    // Dereferences the search result without a check, so it may be called only while a scene with
    // a Garage is loaded, and not after a switch to "Other".
    Garage& garage() { return *engine.findObjectOfType<Garage>(true); }
};

}  // namespace fixture
