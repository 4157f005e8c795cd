#include "content/garage/CarParts.h"

#include <string>

#include "content/Names.h"
#include "content/models/Models.h"
#include "garage/PlayerCustomization.h"
#include "garage/TyreManager.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"

namespace content {

using models::part;
using sd::MaterialPtr;
using sd::MeshShape;

namespace {

constexpr const char* kWheels[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

struct Palette {
    MaterialPtr rubber = models::mat("Rubber", Color(0.06f, 0.06f, 0.065f));
    MaterialPtr mudRubber = models::mat("Mud Rubber", Color(0.2f, 0.17f, 0.13f));
    MaterialPtr graphite = models::mat("Graphite Rim", Color(0.16f, 0.16f, 0.18f));
    MaterialPtr bronze = models::mat("Bronze Rim", Color(0.62f, 0.45f, 0.18f));
    MaterialPtr whitewall = models::mat("Whitewall", Color(0.95f, 0.95f, 0.92f));
    MaterialPtr chrome = models::mat("Chrome", Color(0.82f, 0.84f, 0.88f));
    MaterialPtr red = models::mat("Red Accent", Color(0.85f, 0.08f, 0.06f));
    MaterialPtr carbon = models::mat("Carbon", Color(0.09f, 0.09f, 0.1f));
};

// A tyre set: how much wider and taller than the stock wheel it is, and its tyre, rim and
// spoke materials. Each is one wheel renderer per wheel, so the window rolls and steers it like
// the stock wheel, which it encloses (every set is wider and taller than the stock one).
struct TyreDesign {
    float extraWidth, extraDiameter;
    MaterialPtr Palette::*tyre;
    MaterialPtr Palette::*rim;
    MaterialPtr Palette::*spokes;
};
constexpr TyreDesign kTyreDesigns[] = {
    {0.12f, 0.03f, &Palette::rubber, &Palette::graphite, &Palette::red},     // 1, sport: wide and low
    {0.18f, 0.18f, &Palette::mudRubber, &Palette::bronze, &Palette::carbon},  // 2, off-road: tall, chunky
    {0.01f, 0.08f, &Palette::rubber, &Palette::whitewall, &Palette::chrome},  // 3, classic: narrow whitewall
};

void buildSpoilers(sd::Scene& s, GameObject& car, const SpoilerMount& m, const MaterialPtr& paint,
                   const Palette& p, std::vector<Obj>& out) {
    out.emplace_back(&s.create("Spoiler 0", car));  // no spoiler
    const float w = m.width;

    // 1, ducktail: a lip in body colour rising off the end of the boot lid.
    GameObject& duck = s.create("Spoiler 1", car);
    duck.transform().setLocalPosition({0, m.deckY, m.rearZ + 0.25f});
    part(s, duck, "Lip", MeshShape::Wedge, {0, 0.07f, 0}, {w * 0.92f, 0.14f, 0.5f}, {paint});

    // 2, GT wing: a wide carbon plane on two slim struts, end plates at its tips.
    GameObject& gt = s.create("Spoiler 2", car);
    gt.transform().setLocalPosition({0, m.deckY, m.rearZ + 0.3f});
    for (float side : {-1.0f, 1.0f}) {
        part(s, gt, side < 0 ? "Strut L" : "Strut R", MeshShape::Box, {side * w * 0.3f, 0.18f, 0},
             {0.05f, 0.36f, 0.16f}, {p.carbon});
        part(s, gt, side < 0 ? "Plate L" : "Plate R", MeshShape::Bevel, {side * w * 0.52f, 0.4f, -0.02f},
             {0.03f, 0.22f, 0.42f}, {p.carbon});
    }
    part(s, gt, "Wing", MeshShape::Bevel, {0, 0.4f, -0.02f}, {w * 1.04f, 0.05f, 0.38f}, {p.carbon},
         Quat::euler(-8, 0, 0));

    // 3, rally wing: tall raked uprights and a deep wing in body colour with a red lip.
    GameObject& rally = s.create("Spoiler 3", car);
    rally.transform().setLocalPosition({0, m.deckY, m.rearZ + 0.35f});
    for (float side : {-1.0f, 1.0f})
        part(s, rally, side < 0 ? "Upright L" : "Upright R", MeshShape::Box, {side * w * 0.36f, 0.3f, 0.05f},
             {0.06f, 0.62f, 0.1f}, {p.carbon}, Quat::euler(-12, 0, 0));
    part(s, rally, "Wing", MeshShape::Bevel, {0, 0.64f, -0.05f}, {w * 0.9f, 0.07f, 0.52f}, {paint},
         Quat::euler(-16, 0, 0));
    part(s, rally, "Lip", MeshShape::Box, {0, 0.71f, -0.31f}, {w * 0.9f, 0.1f, 0.03f}, {p.red});

    for (GameObject* g : {&duck, &gt, &rally}) {
        g->setActive(false);
        out.emplace_back(g);
    }
}

MaterialPtr bodyPaint(const GameObject& car) {
    for (sd::Renderer* r : car.getComponentsInChildren<sd::Renderer>(true))
        for (const MaterialPtr& m : r->sharedMaterials())
            if (m && m->name.ends_with("Paint")) return m;
    return models::mat("Spoiler Paint", Color::white());
}

}  // namespace

void fitCarParts(sd::Scene& s, GameObject& car, int playerID, Color ownColor, const SpoilerMount& mount) {
    const Palette p;

    // The wheel switcher first: a garage car shows its stock wheels when enabled, then its own
    // choice on top.
    auto& tyres = car.addComponent<TyreManager>();
    auto& custom = car.addComponent<PlayerCustomization>();
    custom.playerID = playerID;
    custom.defaultColor = ownColor;
    custom._defaultModel = sd::Ref<TyreManager>(&tyres);

    std::vector<GameObject*> stock;
    for (const char* name : kWheels)
        if (GameObject* w = car.findChild(name)) {
            stock.push_back(w);
            tyres.thisModelTyres.emplace_back(w);
        }

    custom.tyresModels.emplace_back(&s.create("Tyres 0", car));  // the stock set
    int k = 1;
    for (const TyreDesign& d : kTyreDesigns) {
        GameObject& set = s.create("Tyres " + std::to_string(k++), car);
        for (GameObject* w : stock) {
            const sd::Renderer* r = w->getComponent<sd::Renderer>();
            const Vec3 size = r ? r->size : Vec3{0.25f, 0.68f, 0.68f};
            part(s, set, w->name, MeshShape::Wheel, w->transform().localPosition(),
                 {size.x + d.extraWidth, size.y + d.extraDiameter, size.z + d.extraDiameter},
                 {p.*d.tyre, p.*d.rim, p.*d.spokes}, w->transform().localRotation());
        }
        set.setActive(false);
        custom.tyresModels.emplace_back(&set);
        tyres.OtherTyres.emplace_back(&set);
    }

    buildSpoilers(s, car, mount, bodyPaint(car), p, custom.allSpoiler);
    custom.spoilerModels = custom.allSpoiler;
}

void markGameplayCar(GameObject& car) {
    if (auto* c = car.getComponent<PlayerCustomization>()) c->gamePlay = true;
    if (auto* t = car.getComponent<TyreManager>()) t->GAMEPLAY = true;
}

}  // namespace content
