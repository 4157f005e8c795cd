#include "content/front/AdMediator.h"
#include "content/front/FrontLook.h"
#include "content/front/FrontScenes.h"
#include "content/front/RewardPanels.h"
#include "frontend/SplashPanel.h"

namespace content {

using sd::Color;
using sd::GameObject;
using namespace content::front;

namespace {

// The title art: a road ramping up into the sky with a car taking off from it, in flat shapes.
void titleArt(sd::Scene& s, GameObject& parent) {
    GameObject& art = ui::box(s, parent, "TitleArt", {0, -170}, {1500, 420});
    // Clouds.
    for (int i = 0; i < 5; ++i) {
        float x = -620.0f + 310.0f * static_cast<float>(i);
        float y = (i % 2 ? 150.0f : 90.0f);
        ui::image(s, art, "Cloud " + std::to_string(i + 1), {x, y}, {220, 56}, Color(0.85f, 0.9f, 1, 0.35f))
            .raycastTarget = false;
    }
    // The road in steps rising to the right, its top edge striped.
    for (int i = 0; i < 10; ++i) {
        float x = -675.0f + 110.0f * static_cast<float>(i);
        float h = 40.0f + 18.0f * static_cast<float>(i);
        ui::image(s, art, "Road " + std::to_string(i + 1), {x, -190 + h * 0.5f}, {112, h}, Color(0.2f, 0.22f, 0.28f, 1))
            .raycastTarget = false;
        ui::image(s, art, "Stripe " + std::to_string(i + 1), {x, -190 + h - 6}, {60, 8}, kAccent).raycastTarget = false;
    }
    // The car in the air beyond the ramp.
    GameObject& car = ui::box(s, art, "Car", {520, 40}, {260, 110});
    ui::image(s, car, "Body", {0, -10}, {260, 60}, Color(0.9f, 0.15f, 0.12f, 1)).raycastTarget = false;
    ui::image(s, car, "Cabin", {-10, 40}, {140, 46}, Color(0.6f, 0.8f, 0.95f, 1)).raycastTarget = false;
    ui::image(s, car, "Wheel 1", {-80, -45}, {56, 56}, Color(0.08f, 0.08f, 0.08f, 1)).raycastTarget = false;
    ui::image(s, car, "Wheel 2", {80, -45}, {56, 56}, Color(0.08f, 0.08f, 0.08f, 1)).raycastTarget = false;
}

}  // namespace

void buildSplash(sd::Scene& s) {
    addAdMediator(s);
    addSoundManager(s);
    addPromotionTable(s);
    s.create("Splash").addComponent<SplashPanel>();
    GameObject& c = ui::canvas(s);
    ui::panel(s, c, "Background", kBackdrop);
    ui::image(s, c, "Sky", {0, 140}, {1920, 800}, Color(0.1f, 0.25f, 0.5f, 1)).raycastTarget = false;
    ui::label(s, c, "Title", {0, 300}, {1500, 200}, "STUNT DRIVE", 150, Color(1, 1, 1, 1));
    ui::label(s, c, "Tagline", {0, 170}, {1500, 80}, "Stunts on roads in the sky", 52, kSubtle);
    titleArt(s, c);
    ui::label(s, c, "Loading", {0, -470}, {800, 60}, "Loading...", 40, kSubtle);
}

}  // namespace content
