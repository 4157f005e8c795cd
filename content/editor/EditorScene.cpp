/*
 * Assembles the track editor's scene: light, sky and build grid, a camera that can look down or
 * orbit, and the screen of buttons round the view. The TrackEditor component is the hub. It is
 * created after the objects it refers to and before the canvas, because the buttons send their
 * operations to it by name. In return it receives Refs to the texts it has to update, so a
 * button's operation and the text that shows its result meet there.
 */
#include "content/editor/EditorScene.h"

#include <string>

#include "content/Names.h"
#include "content/Stage.h"
#include "content/editor/EditorPalette.h"
#include "content/editor/NameEntry.h"
#include "content/editor/TrackEditor.h"
#include "content/editor/TrackSession.h"
#include "content/front/FrontLook.h"
#include "content/tk/StuntScenery.h"
#include "content/ui/UiBuilder.h"
#include "platform/look/Camera.h"
#include "platform/look/Material.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/ui/Image.h"
#include "scenery/CameraRotate.h"

namespace content {

namespace {

// OP is the name of the operation on ED that a click calls. With an empty OP the target is null,
// and the caller adds its own onClick call, as the palette and the piece rows do to pass a value.
sd::Button& tool(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                 const std::string& caption, TrackEditor& ed, const std::string& op,
                 Color color = ui::kQuiet) {
    // A button wired below (op empty) calls nothing of its own.
    return ui::button(s, parent, name, pos, size, caption, op.empty() ? nullptr : &ed, op, color);
}

}  // namespace

void buildTrackEditor(sd::Scene& s) {
    sd::Engine& engine = s.engine();
    directionalLight(s, "Directional Light", {0, 100, 0}, Quat::euler(55, -30, 0), 1.1f);
    auto& look = engine.service<sd::RenderSettings>();
    look.setSkybox(skyMaterial("Sky", Color(0.35f, 0.6f, 0.95f), Color(0.7f, 0.82f, 0.96f), 1.1f));
    look.setAmbientLight(Color(0.8f, 0.8f, 0.8f, 0));

    // The build grid: faint lines every 100 m under the track's height.
    GameObject& grid = s.create("Grid");
    // One material is shared by the 42 grid lines.
    auto gridLine = std::make_shared<sd::Material>("EditorGrid", Color(1, 1, 1, 0.35f));
    for (int i = -10; i <= 10; ++i)
        for (bool alongZ : {true, false}) {
            // Runs from -1000 to 1000. The lines are 2000 long and centred on the other axis, so
            // together they close a square.
            const float c = 100.0f * static_cast<float>(i);
            GameObject& line = at(s, &grid, "Line",
                                  alongZ ? Vec3{c, kSkyHeight - 2, 0} : Vec3{0, kSkyHeight - 2, c});
            auto& r = line.addComponent<sd::Renderer>();
            r.size = alongZ ? Vec3{0.6f, 0.1f, 2000} : Vec3{2000, 0.1f, 0.6f};
            r.setSharedMaterial(gridLine);
        }
    GameObject& preview = s.create("Preview");
    GameObject& focus = at(s, nullptr, "Focus", {0, kSkyHeight, 0});
    // Turned 90 degrees to look straight down: the editor opens in the top view.
    GameObject& cam = mainCamera(s, {0, kSkyHeight + 200, 0}, 55, Quat::euler(90, 0, 0));
    // The top view of a long track is high over it: far enough to see all of it.
    cam.getComponent<sd::Camera>()->farClip = 8000;
    auto& orbit = cam.addComponent<CameraRotate>();
    orbit.targetObject = sd::Ref<GameObject>(&focus);
    // The starting distance has to lie between the two limits below, 15 and 600.
    orbit.averageDistance = 90;
    orbit.maxDistance = 600;
    orbit.minDistance = 15;
    orbit.rotateOnOff = 0;  // no turning by itself: the player is building
    orbit.yMinLimit = 5;
    orbit.xDeg = 30;
    orbit.yDeg = 35;
    // Off at the start so that it does not move the camera out of the top view. This matches the
    // view button's first caption, which names the view to change to.
    orbit.setEnabled(false);

    auto& ed = controllerObject<TrackEditor>(s, "TrackEditor");
    ed.preview = sd::Ref<GameObject>(&preview);
    ed.camera = sd::Ref<GameObject>(&cam);
    ed.focus = sd::Ref<GameObject>(&focus);
    ed.orbit = sd::Ref<CameraRotate>(&orbit);

    GameObject& canvas = ui::canvas(s);
    // ---- Top bar: the track's name (click to rename), what the editor says, the view. -------
    GameObject& top = ui::box(s, canvas, "TopBar", {0, 480}, {1920, 120});
    top.addComponent<sd::Image>().color = Color(0.03f, 0.06f, 0.14f, 0.85f);
    sd::Button& name = tool(s, top, "Name", {-560, 18}, {760, 70}, "", ed, "rename",
                            Color(0.08f, 0.13f, 0.26f, 0.9f));
    // The caption is looked up by name and the result is used unchecked, so ui::button must keep
    // giving its buttons a child "Text" that holds a Text. The view button and the piece rows rely
    // on this too.
    ed.title = sd::Ref<sd::Text>(name.gameObject().findChild("Text")->getComponent<sd::Text>());
    ed.status = sd::Ref<sd::Text>(
        &ui::label(s, top, "Status", {-560, -36}, {760, 40}, "", 30, front::kSubtle));
    sd::Button& view = tool(s, top, "View", {120, 0}, {220, 90}, "Orbit view", ed, "toggleView");
    ed.viewLabel = sd::Ref<sd::Text>(view.gameObject().findChild("Text")->getComponent<sd::Text>());
    tool(s, top, "TestDrive", {360, 0}, {240, 90}, "Test drive", ed, "testDrive", ui::kGo);
    tool(s, top, "DriveHere", {600, 0}, {220, 90}, "From here", ed, "testDriveHere", ui::kGo);
    tool(s, top, "Publish", {820, 0}, {200, 90}, "Publish", ed, "publish", ui::kWarn);

    // ---- The palette, down the left side, two columns. ------------------------------------
    GameObject& pal = ui::box(s, canvas, "Palette", {-810, -10}, {300, 840});
    pal.addComponent<sd::Image>().color = Color(0.03f, 0.06f, 0.14f, 0.75f);
    ui::label(s, pal, "Caption", {0, 395}, {300, 44}, "Pieces", 32, front::kSubtle);
    const auto entries = editor::palette();
    for (size_t i = 0; i < entries.size(); ++i) {
        const editor::PaletteEntry& e = entries[i];
        // Even entries go left and odd ones right, a new row every 64. Entry 5 lands at (72, 340 -
        // 128 = 212). Twenty-four entries fill 12 rows, the last at -364; a 25th would be centred
        // at -428, below the panel's edge at -420.
        const Vec2 at{i % 2 ? 72.0f : -72.0f, 340.0f - 64.0f * static_cast<float>(i / 2)};
        sd::Button& b = tool(s, pal, std::string("Place ") + e.kind, at, {140, 56}, e.caption, ed,
                             "", e.road ? ui::kQuiet : Color(0.3f, 0.2f, 0.45f, 0.95f));
        // The entries share one operation, which gets the piece's letter as a string of one
        // character.
        b.onClick.add(ed, "place", sd::Value(std::string(1, e.kind)));
    }

    // ---- The pieces round the selection, down the right side. ------------------------------
    GameObject& list = ui::box(s, canvas, "Pieces", {780, -10}, {360, 840});
    list.addComponent<sd::Image>().color = Color(0.03f, 0.06f, 0.14f, 0.75f);
    ed.pieceInfo = sd::Ref<sd::Text>(&ui::label(s, list, "Selected", {0, 370}, {350, 80}, "", 28));
    // Rows are 52 high and 58 apart. Eleven fit: the last ends at -316, above the Back and Next
    // buttons, whose top is at -340. A twelfth would run into them.
    for (int r = 0; r < TrackEditor::kListRows; ++r) {
        sd::Button& row =
            tool(s, list, "Row " + std::to_string(r), {0, 290.0f - 58.0f * static_cast<float>(r)},
                 {340, 52}, "", ed, "", Color(0.08f, 0.13f, 0.26f, 0.9f));
        // Sends the row's place in the list, not a piece's number. Since `rows` is filled in the
        // same loop, rows[r] is the text of the button that sends r.
        row.onClick.add(ed, "selectRow", sd::Value(r));
        sd::Text* text = row.gameObject().findChild("Text")->getComponent<sd::Text>();
        text->fontSize = 26;
        ed.rows.emplace_back(text);
    }
    tool(s, list, "Previous", {-90, -375}, {160, 70}, "Back", ed, "selectPrevious");
    tool(s, list, "Next", {90, -375}, {160, 70}, "Next", ed, "selectNext");

    // ---- The tools along the bottom. -------------------------------------------------------
    GameObject& bar = ui::box(s, canvas, "Tools", {0, -480}, {1920, 120});
    bar.addComponent<sd::Image>().color = Color(0.03f, 0.06f, 0.14f, 0.85f);
    struct Tool {
        const char* name;
        const char* caption;
        const char* op;
    };
    // Delete must stay tenth, because the loop below colours index 9 red.
    constexpr Tool tools[] = {
        {"Undo", "Undo", "undo"},           {"Redo", "Redo", "redo"},
        {"Turn", "Turn", "turn"},           {"BendMore", "Bend +", "bendMore"},
        {"BendLess", "Bend -", "bendLess"}, {"Longer", "Longer", "longer"},
        {"Shorter", "Shorter", "shorter"},  {"Raise", "Raise", "raise"},
        {"Lower", "Lower", "lower"},        {"Delete", "Delete", "removePiece"},
    };
    // Ten tools fill the bar: the last is centred at -560 + 9 * 135 = 655 and ends at 717.5, just
    // short of the exit button's left edge at 720. Another tool needs a smaller step or narrower
    // buttons.
    for (size_t i = 0; i < std::size(tools); ++i)
        tool(s, bar, tools[i].name, {-560.0f + 135.0f * static_cast<float>(i), 0}, {125, 84},
             tools[i].caption, ed, tools[i].op,
             i == 9 ? Color(0.7f, 0.15f, 0.12f, 0.95f) : ui::kQuiet);
    // Unlike the tools beside it, this button is also passed to ui::goesBack; its click still goes
    // to the editor's `back`.
    ui::goesBack(tool(s, bar, "Back", {820, 0}, {200, 84}, "Save & exit", ed, "back"));

    // ---- Typing the name. ------------------------------------------------------------------
    ed.nameEntry = sd::Ref<NameEntry>(&nameEntryPanel(s, canvas));
}

}  // namespace content
