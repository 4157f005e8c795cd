// The mode family's screens in the "MainMenu" scene.
#include <string>

#include "content/menu/MainMenuScene.h"
#include "content/menu/MenuWiring.h"
#include "content/mode/ModeCars.h"
#include "content/ui/UiBuilder.h"
#include "frontend/MainPanel.h"
#include "garage/CarSelection.h"
#include "garage/ColorPicker.h"
#include "platform/look/Renderer.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"
#include "scenery/rotateit.h"
#include "state/Coin_Amount.h"

namespace content {

namespace {

using Obj = sd::Ref<sd::GameObject>;

constexpr sd::Color kColumn{0.03f, 0.06f, 0.15f, 0.82f};
constexpr sd::Color kCard{0.06f, 0.12f, 0.28f, 0.92f};
constexpr sd::Color kLock{0.0f, 0.0f, 0.0f, 0.3f};
constexpr sd::Color kLockShade{0.02f, 0.03f, 0.08f, 1.0f};
constexpr sd::Color kGold{1.0f, 0.84f, 0.2f, 1};
constexpr int kStuntLevels = 22;

// Wraps an object as a click argument, in the reference form that PanelSwitch's Show and Hide
// take.
sd::Value ref(sd::GameObject& g) { return sd::Value{sd::RefBase(Obj(g))}; }

// A button that also shows SHOW and hides HIDE (either may be null).
void alsoSwitch(sd::Button& b, PanelSwitch& panels, sd::GameObject* show, sd::GameObject* hide) {
    // These are added to whatever the button already does, so a button with its own target keeps
    // that action as well.
    if (hide) b.onClick.add(panels, "Hide", ref(*hide));
    if (show) b.onClick.add(panels, "Show", ref(*show));
}

// OP is bound by its text, so it has to match a name that the target's describe registers, such as
// "ShowChooser" on FamilyChooser. Renaming an op there means changing the string here too.
sd::Button& button(FamilyMenu& m, sd::GameObject& parent, const std::string& name, sd::Vec2 pos,
                   sd::Vec2 size, const std::string& caption, sd::Component* target,
                   const std::string& op) {
    return ui::button(m.scene, parent, name, pos, size, caption, target, op);
}

sd::Button& buttonWith(FamilyMenu& m, sd::GameObject& parent, const std::string& name, sd::Vec2 pos,
                       sd::Vec2 size, const std::string& caption, sd::Component& target,
                       const std::string& op, sd::Value arg) {
    // The button is made with no target of its own, because the action needs an argument; the
    // listener added next is what carries ARG to the target.
    auto& b = ui::button(m.scene, parent, name, pos, size, caption, nullptr, "");
    b.onClick.add(target, op, std::move(arg));
    return b;
}

// The turntable the menu's cars stand on; car I is child I of the returned object's "Cars".
std::vector<Obj> buildShowroom(sd::Scene& s, sd::GameObject& root, sd::MaterialPtr paint) {
    sd::GameObject& room = s.create("Showroom", root);
    sd::GameObject& floor = s.create("Floor", room);
    floor.transform().setLocalPosition({0, -0.72f, 0});
    auto& fr = floor.addComponent<sd::Renderer>();
    fr.shape = sd::MeshShape::Cylinder;
    fr.size = {6.5f, 0.2f, 6.5f};
    fr.setSharedMaterial(
        std::make_shared<sd::Material>("Turntable", sd::Color(0.22f, 0.24f, 0.3f)));
    sd::GameObject& ring = s.create("Ring", room);
    ring.transform().setLocalPosition({0, -0.78f, 0});
    auto& rr = ring.addComponent<sd::Renderer>();
    rr.shape = sd::MeshShape::Cylinder;
    // Half a unit wider than Floor and set 0.06 lower, so it shows as a glowing rim around the
    // turntable.
    rr.size = {7.0f, 0.1f, 7.0f};
    auto glow = std::make_shared<sd::Material>("Ring Glow", sd::Color(0.2f, 0.6f, 1.0f));
    glow->setColor("_EmissionColor", sd::Color(0.1f, 0.4f, 0.9f));
    rr.setSharedMaterial(glow);
    sd::GameObject& cars = s.create("Cars", room);
    // The turn is set on Cars, so each car below inherits it while Floor and Ring, which are its
    // siblings, do not.
    cars.transform().setLocalRotation(sd::Quat::euler(0, 215, 0));
    cars.addComponent<rotateit>();
    std::vector<Obj> out;
    // The roster's order becomes the index used everywhere else: the saved "selectedCar", the
    // picker's cars and its prices all count in this order.
    for (const ModeCarLook& look : modeCarRoster()) {
        sd::GameObject& car = s.create(look.name, cars);
        buildCarLooks(s, car, look, paint);
        // Every car starts hidden, since they all stand on the same spot; the caller switches on
        // the one to show.
        car.setActive(false);
        out.emplace_back(car);
    }
    return out;
}

}  // namespace

// Builds the screens from top to bottom and joins them as it goes. MainPanel is added first
// because many buttons need it as their target, but its references to the screens can be filled in
// only at the end, once those exist. Links between two screens are likewise added after the later
// one is built.
sd::GameObject& buildModeFamilyScreens(FamilyMenu& m) {
    sd::Scene& s = m.scene;
    sd::GameObject& root = ui::panel(s, m.canvas, "ModeFamily", sd::Color::clear());
    auto& panel = root.addComponent<MainPanel>();
    PanelSwitch& sw = m.panels;

    // The cars on their turntable, behind the screens.
    sd::MaterialPtr paint = playerPaint();
    // Created without a parent, so hiding the family's root does not hide it by itself; that is
    // why a PanelFollower ties the two together below.
    sd::GameObject& world = s.create("ModeShowroom");
    std::vector<Obj> cars = buildShowroom(s, world, paint);
    // The turntable shows the car and paint last chosen; the picker takes over when it opens.
    const int chosen = s.engine().prefs().getInt("selectedCar");
    // A saved index outside the list falls back to the first car: with five cars, 7 and -1 both
    // show cars[0]. The fallback reads cars[0] unconditionally, so the roster must hold at least
    // one car.
    cars[chosen >= 0 && chosen < static_cast<int>(cars.size()) ? chosen : 0]->setActive(true);
    // The colour is applied only when paintColour accepts the saved number; otherwise the paint
    // stays as playerPaint returned it.
    if (sd::Color c; paintColour(s.engine().prefs().getInt("selectedcolor"), c)) paint->setColor(c);
    // Starts hidden like the family itself, and comes on through PanelFollower once FamilyChooser
    // activates the root.
    world.setActive(false);
    // The showroom belongs to the family: it shows and hides with the family's screens.
    auto& showroomFollows = root.addComponent<PanelFollower>();
    showroomFollows.follower = Obj(world);

    // ---- Main menu. ------------------------------------------------------------------------
    sd::GameObject& main = ui::panel(s, root, "MainMenu", sd::Color::clear());
    sd::GameObject& column = ui::box(s, main, "Column", {-600, -40}, {640, 960});
    ui::themed(column.addComponent<sd::Image>(), kColumn);
    ui::label(s, column, "Title", {0, 380}, {620, 120}, "City & Police", 84, kGold);
    ui::label(s, column, "Subtitle", {0, 300}, {620, 60}, "Drive the city, outrun the law", 34);
    button(m, column, "Play", {0, 170}, {460, 120}, "Play", &panel, "Play_Game");
    button(m, column, "Shop", {0, 30}, {460, 100}, "Shop", &panel, "shopPanel");
    button(m, column, "RateUs", {-120, -100}, {220, 90}, "Rate us", &panel, "Rate_Us");
    button(m, column, "MoreGames", {120, -100}, {220, 90}, "More games", &panel, "More_Games");
    // Goes to the FamilyChooser rather than to MainPanel: ShowChooser hides this whole root, and
    // the showroom with it, and clears the remembered family.
    button(m, column, "OtherGames", {0, -230}, {460, 100}, "Other games", &m.families,
           "ShowChooser");
    button(m, column, "Exit", {0, -360}, {460, 100}, "Exit", &panel, "Exit");
    // Back to the TK main menu; the back key takes it on this screen.
    ui::goesBack(button(m, main, "Back", {-820, 492}, {220, 88}, "Back", &m.families, "BackToTK"));

    // The "GoldAmount" wallet, on every screen of the family.
    sd::GameObject& wallet = ui::box(s, root, "Wallet", {760, 480}, {360, 90});
    ui::themed(wallet.addComponent<sd::Image>(), kColumn);
    ui::label(s, wallet, "Caption", {-110, 0}, {120, 90}, "Gold", 36, kGold);
    auto& gold = ui::label(s, wallet, "GoldAmount", {60, 0}, {220, 90}, "0", 48, kGold);
    wallet.addComponent<Coin_Amount>().CashAmount = sd::Ref<sd::Text>(&gold);

    // ---- Car and paint selection. ---------------------------------------------------------
    sd::GameObject& carPanel = ui::panel(s, root, "CarSelection", sd::Color::clear(), false);
    // Both components sit on the car panel itself, so they are active only while that screen is.
    auto& picker = carPanel.addComponent<CarSelection>();
    auto& paints = carPanel.addComponent<ColorPicker>();
    ui::label(s, carPanel, "Title", {0, 470}, {900, 110}, "Choose your car", 72);
    picker.cars = cars;
    // Filled from the same roster as the cars, so prices[i] belongs to cars[i]; the two lists must
    // stay equal in length and order.
    for (const ModeCarLook& look : modeCarRoster()) picker.prices.push_back(look.price);
    // This is the wallet's own label, which Coin_Amount also holds, so the picker and the wallet
    // share one gold readout.
    picker.coins = sd::Ref<sd::Text>(&gold);
    picker.mainMenu = Obj(main);
    picker.carselection = Obj(carPanel);
    ui::goesBack(button(m, carPanel, "Back", {-820, 470}, {220, 100}, "Back", &picker, "back"));
    // BCKBTN is the "<" button that steps through the cars, not the "Back" button above, which the
    // picker gets no reference to.
    picker.BCKBTN =
        Obj(button(m, carPanel, "Previous", {-60, 40}, {130, 160}, "<", &picker, "Previous")
                .gameObject());
    picker.NXTBTN =
        Obj(button(m, carPanel, "Next", {820, 40}, {130, 160}, ">", &picker, "Next").gameObject());
    sd::GameObject& priceBox = ui::box(s, carPanel, "Price", {380, -250}, {420, 80});
    ui::label(s, priceBox, "Caption", {-120, 0}, {180, 80}, "Price", 40);
    picker.Pricetxt =
        sd::Ref<sd::Text>(&ui::label(s, priceBox, "Value", {80, 0}, {220, 80}, "0", 48, kGold));
    sd::GameObject& buy =
        button(m, carPanel, "BuyCar", {220, -370}, {300, 110}, "Buy", &picker, "Buy").gameObject();
    // A child of the Buy button, so hiding buybtn takes this one away too. Its position is
    // relative to Buy.
    button(m, buy, "WatchVideo", {340, 0}, {330, 110}, "Unlock by video", &picker, "watchadColor");
    picker.buybtn = Obj(buy);
    // Overlaps Buy on the same row: Buy spans x 70 to 370 and this one 170 to 590. The layout
    // therefore works only with one of them visible at a time, and the picker holds both.
    auto& cont =
        button(m, carPanel, "Continue", {380, -370}, {420, 120}, "Continue", &picker, "Play_Game");
    picker.playbtn = Obj(cont.gameObject());

    // Paint column: six colours, one free.
    paints.car = cars.empty() ? Obj() : cars[0];
    sd::GameObject& paintBox = ui::box(s, carPanel, "Paint", {-640, -60}, {520, 640});
    ui::themed(paintBox.addComponent<sd::Image>(), kColumn);
    ui::label(s, paintBox, "Title", {0, 260}, {480, 80}, "Paint", 56);
    // The names and swatches are parallel lists, and the position in them is also the number sent
    // to ColorChange. Reordering one list alone would put a wrong colour on a button, and
    // reordering both would change the number each colour sends.
    const char* names[] = {"White", "Yellow", "Gray", "Red", "Black", "Blue"};
    const sd::Color swatch[] = {{1, 1, 1, 1}, {1, 0.92f, 0.016f, 1},    {0.5f, 0.5f, 0.5f, 1},
                                {1, 0, 0, 1}, {0.05f, 0.05f, 0.05f, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows, 150 apart: Black, i = 4, is column 1 of row 1 and lands at
        // (0, -20).
        auto& b = buttonWith(m, paintBox, names[i],
                             {-150.0f + 150.0f * (i % 3), 130.0f - 150.0f * (i / 3)}, {120, 120},
                             "", paints, "ColorChange", sd::Value{i});
        if (auto* img = b.gameObject().getComponent<sd::Image>()) img->color = swatch[i];
    }
    sd::GameObject& buyPaint =
        button(m, paintBox, "BuyPaint", {0, -140}, {420, 90}, "Buy paint: 1000", &paints, "buy")
            .gameObject();
    button(m, buyPaint, "WatchVideo", {0, -110}, {420, 90}, "Unlock by video", &paints,
           "watchadColor");
    // Hidden at first because the "Paint selected" label below takes exactly the same place; the
    // video button is its child and disappears with it.
    buyPaint.setActive(false);
    auto& owned =
        ui::label(s, paintBox, "PaintOwned", {0, -140}, {420, 90}, "Paint selected", 40, kGold);
    paints.buybtn = Obj(buyPaint);
    // Despite the field's name this is a plain label, the counterpart that stands where the buy
    // button would.
    paints.playbtn = Obj(owned.gameObject());

    // ---- Mode selection. ------------------------------------------------------------------
    sd::GameObject& modes =
        ui::panel(s, root, "ModeSelection", sd::Color(0.02f, 0.04f, 0.1f, 0.6f), false);
    ui::label(s, modes, "Title", {0, 420}, {1000, 120}, "Choose a mode", 80);
    struct ModeCard {
        const char* name;
        const char* caption;
        const char* blurb;
        const char* lockTag;  // rewarded video that unlocks it; null when always open
    };
    // The order fixes the mode numbers, since each Play button sends its index plus one to
    // ModeSel: free roam is 1, police escape 2, bomb 3 and stunt 4.
    const ModeCard cards[] = {
        {"FreeRoam", "Free roam", "Drive the city, catch the thief, beat the speed cameras",
         nullptr},
        {"PoliceEscape", "Police escape", "The police are on your tail: ram them off the road",
         "police"},
        {"Bomb", "Bomb mode", "Keep above 5 km/h or the bomb goes off", "bomb"},
        {"Stunt", "Stunt mode", "Stunt tracks in the sky", "stunt"},
    };
    // One slot for each lockable card, sized before the loop because the locks are assigned by
    // index. Free roam has no lock and so no slot.
    panel.Modes.resize(3);
    // Remembered here because the level list this button opens is built only after the loop.
    sd::Button* stuntPlay = nullptr;
    for (int i = 0; i < 4; ++i) {
        const ModeCard& c = cards[i];
        // The centres fall at x -690, -230, 230 and 690, which leaves a gap of 40 between cards
        // 420 wide.
        const sd::Vec2 at{-690.0f + 460.0f * static_cast<float>(i), -20};
        sd::GameObject& card = ui::box(s, modes, c.name, at, {420, 620});
        ui::themed(card.addComponent<sd::Image>(), kCard);
        ui::label(s, card, "Caption", {0, 220}, {400, 90}, c.caption, 54, kGold);
        ui::label(s, card, "Blurb", {0, 60}, {380, 200}, c.blurb, 32);
        auto& play = buttonWith(m, card, "Play", {0, -200}, {320, 110}, "Play", panel, "ModeSel",
                                sd::Value{i + 1});
        if (i == 3) stuntPlay = &play;  // opens the stunt level list
        if (c.lockTag) {
            // The lock takes the card's clicks and tints it; its shade covers only the Play
            // button's part of the card, so the mode's name and blurb stay readable.
            sd::GameObject& lock = ui::box(s, card, "Locked", {0, 0}, {420, 620});
            ui::themed(lock.addComponent<sd::Image>(), kLock);
            // Spans y -310 to -30, from the card's bottom edge to just under the blurb's middle
            // line.
            sd::GameObject& shade = ui::box(s, lock, "Shade", {0, -170}, {420, 280});
            ui::themed(shade.addComponent<sd::Image>(), kLockShade);
            // Lets clicks on the shaded part reach the lock's own image instead of stopping at the
            // shade.
            shade.getComponent<sd::Image>()->raycastTarget = false;
            ui::label(s, lock, "Text", {0, -90}, {400, 70}, "Locked", 48);
            buttonWith(m, lock, "Unlock", {0, -200}, {360, 110}, "Unlock by video", panel,
                       "OpenModeReardVideo", sd::Value{std::string(c.lockTag)});
            // Shifted by one because the first card is never locked: the bomb card, i = 2, puts
            // its lock in Modes[1].
            panel.Modes[static_cast<size_t>(i - 1)] = Obj(lock);
        }
    }
    auto& modesBack =
        ui::goesBack(ui::button(s, modes, "Back", {-820, 470}, {220, 100}, "Back", nullptr, ""));
    // These two calls are all this button does, as it was created without a target: it returns to
    // the car screen.
    alsoSwitch(modesBack, sw, &carPanel, &modes);
    // Continue already calls the picker's Play_Game; the switch to the mode screen is added only
    // now because that panel did not exist when the button was made.
    cont.onClick.add(sw, "Hide", ref(carPanel));
    cont.onClick.add(sw, "Show", ref(modes));

    // ---- Stunt levels. -------------------------------------------------------------------
    sd::GameObject& levels =
        ui::panel(s, root, "LevelSelection", sd::Color(0.02f, 0.04f, 0.1f, 0.75f), false);
    // Placed on the panel itself, so its onEnable works out the locks afresh each time the list is
    // opened.
    auto& list = levels.addComponent<StuntLevelList>();
    ui::label(s, levels, "Title", {0, 420}, {1000, 120}, "Stunt levels", 80);
    for (int i = 0; i < kStuntLevels; ++i) {
        // Eight levels to a row, so 22 fill two rows and six places of a third. Level 22, i = 21,
        // is column 5 of row 2, at (315, -220).
        const sd::Vec2 at{-735.0f + 210.0f * static_cast<float>(i % 8),
                          220.0f - 220.0f * static_cast<float>(i / 8)};
        // The caption counts from 1 but the argument from 0: the button marked "1" sends 0, which
        // is the number StuntLevelList checks and saves.
        auto& b = buttonWith(m, levels, std::to_string(i + 1), at, {170, 170},
                             std::to_string(i + 1), list, "Play", sd::Value{i});
        list.buttons.emplace_back(b.gameObject());
        // A locked level's button is greyed out (not interactable); its lock is a badge in the
        // corner, clear of the number.
        auto& lock =
            ui::image(s, b.gameObject(), "Lock", {56, 56}, {58, 58}, sd::Color(0, 0, 0, 0.6f));
        lock.sprite = ui::kRoundSprite;
        // The badge lies over the button's corner, so it must not catch presses meant for the
        // button.
        lock.raycastTarget = false;
        ui::icon(s, lock.gameObject(), "Icon", {0, 0}, 40, ui::Icon::Lock).raycastTarget = false;
        // Added once for each button, in step with list.buttons, because onEnable uses one index
        // for both lists.
        list.locks.emplace_back(lock.gameObject());
    }
    ui::goesBack(button(m, levels, "Back", {-820, 470}, {220, 100}, "Back", &panel, "Back2Mods"));
    // Stunt's Play still sends mode 4 to ModeSel; on top of that it swaps the mode cards for the
    // level list, where the press on a level starts the game.
    if (stuntPlay) alsoSwitch(*stuntPlay, sw, &levels, &modes);

    // ---- Shop and exit. --------------------------------------------------------------------
    sd::GameObject& shop = ui::panel(s, root, "Shop", sd::Color(0.02f, 0.04f, 0.1f, 0.85f), false);
    ui::label(s, shop, "Title", {0, 300}, {1000, 120}, "Gold shop", 80, kGold);
    button(m, shop, "FreeGold", {0, 60}, {620, 130}, "Watch a video: +500 gold", &panel,
           "rewardCash");
    ui::goesBack(button(m, shop, "Back", {0, -200}, {360, 110}, "Back", &panel, "BackMainMenu"));
    // Leaving City & Police leads back to the TK main menu; only that menu quits the game.
    sd::GameObject& exit = ui::panel(s, root, "Exit", sd::Color(0.02f, 0.04f, 0.1f, 0.85f), false);
    ui::label(s, exit, "Title", {0, 200}, {1000, 120}, "Leave City & Police?", 80);
    ui::label(s, exit, "Body", {0, 100}, {1000, 70}, "Back to the main menu", 40);
    // Calls the same op as the main screen's Back, so leaving by either way also clears the
    // remembered family.
    button(m, exit, "Yes", {-220, -60}, {320, 120}, "Yes", &m.families, "BackToTK");
    // Marked as the way back, so the back key on this screen means No and stays in the family.
    ui::goesBack(button(m, exit, "No", {220, -60}, {320, 120}, "No", &panel, "No"));

    // MainPanel's fields are set last, when each screen exists. A screen added to this family that
    // MainPanel has to switch needs its reference here as well.
    panel.mainmenu = Obj(main);
    panel.carselection = Obj(carPanel);
    panel.modeSelection = Obj(modes);
    panel.Levelselection = Obj(levels);
    panel.store = Obj(shop);
    panel.exit = Obj(exit);
    return root;
}

}  // namespace content
