/*
 * Connects the track draft to the screen, the keyboard and the mouse. Tools change the draft held
 * in the session service and then go through refresh(), which checks the track, updates the fields
 * and texts, redraws the preview and fits the camera. The preview is thrown away and built anew
 * from the draft each time, so it holds no state of its own. Saving, test driving and publishing
 * go through keep(), which writes the draft to its file. Since the draft, its file and the chosen
 * view belong to the session, they do not depend on this component's life.
 */
#include "content/editor/TrackEditor.h"

#include <algorithm>
#include <cmath>

#include "content/editor/EditorPalette.h"
#include "content/editor/NameEntry.h"
#include "content/editor/TrackSession.h"
#include "content/tracks/TrackCheck.h"
#include "content/tracks/TrackGeometry.h"
#include "content/tracks/TrackPublish.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/look/Camera.h"
#include "platform/look/Renderer.h"
#include "platform/ui/UISystem.h"
#include "play/Scenes.h"
#include "play/StuntMedals.h"
#include "scenery/CameraRotate.h"

SD_REGISTER(TrackEditor)

using sd::Color;
using sd::GameObject;
using sd::Quat;
using sd::Vec3;

void TrackEditor::describe(sd::Describe<TrackEditor>& d) {
    d.field("preview", &TrackEditor::preview)
        .field("camera", &TrackEditor::camera)
        .field("focus", &TrackEditor::focus)
        .field("title", &TrackEditor::title)
        .field("status", &TrackEditor::status)
        .field("pieceInfo", &TrackEditor::pieceInfo)
        .field("pieceCount", &TrackEditor::pieceCount)
        .field("selected", &TrackEditor::selected)
        .field("recipe", &TrackEditor::recipe)
        .field("problem", &TrackEditor::problem)
        .field("ready", &TrackEditor::ready)
        .field("published", &TrackEditor::published)
        .field("authorMs", &TrackEditor::authorMs)
        .field("file", &TrackEditor::file)
        .field("message", &TrackEditor::message)
        .field("badPieces", &TrackEditor::badPieces)
        .op("place", &TrackEditor::place)
        .op("removePiece", &TrackEditor::removePiece)
        .op("turn", &TrackEditor::turn)
        .op("bendMore", &TrackEditor::bendMore)
        .op("bendLess", &TrackEditor::bendLess)
        .op("longer", &TrackEditor::longer)
        .op("shorter", &TrackEditor::shorter)
        .op("raise", &TrackEditor::raise)
        .op("lower", &TrackEditor::lower)
        .op("undo", &TrackEditor::undo)
        .op("redo", &TrackEditor::redo)
        .op("selectPiece", &TrackEditor::selectPiece)
        .op("selectNext", &TrackEditor::selectNext)
        .op("selectPrevious", &TrackEditor::selectPrevious)
        .op("selectRow", &TrackEditor::selectRow)
        .op("pickAt", &TrackEditor::pickAt)
        .op("topView", &TrackEditor::topView)
        .op("orbitView", &TrackEditor::orbitView)
        .op("toggleView", &TrackEditor::toggleView)
        .op("rename", &TrackEditor::rename)
        .op("renameTo", &TrackEditor::renameTo)
        .op("save", &TrackEditor::save)
        .op("testDrive", &TrackEditor::testDrive)
        .op("testDriveHere", &TrackEditor::testDriveHere)
        .op("publish", &TrackEditor::publish)
        .op("back", &TrackEditor::back);
}

namespace {

sd::MaterialPtr paint(const char* name, Color c, Color glow = Color(0, 0, 0, 1)) {
    auto m = std::make_shared<sd::Material>(name, c);
    // Emission is set only when the glow has some red, green or blue; its alpha is not counted, so
    // the default black leaves the material without it.
    if (glow.r + glow.g + glow.b > 0) m->setColor("_EmissionColor", glow);
    return m;
}

// Rounds to one decimal and drops it when it is zero: 60 reads "60" and 12.34 reads "12.3", from
// 12 and the last digit of 123.
std::string number(float v) {
    const float r = std::round(v * 10) / 10;
    return r == std::floor(r)
               ? std::to_string(static_cast<int>(r))
               : sd::cat(static_cast<int>(r), ".", static_cast<int>(std::abs(r * 10)) % 10);
}

// What a piece reads as in the list: "Ramp 20 m, up 3 m".
std::string describePiece(const content::Segment& s) {
    // A kind that is missing from the palette is named by its own letter.
    const editor::PaletteEntry* e = editor::paletteEntry(s.kind);
    const std::string name = e ? e->caption : std::string(1, s.kind);
    switch (s.kind) {
        case 'S':
            return sd::cat(name, " ", number(s.a), " m");
        case 'U':
            return sd::cat(name, " ", number(s.a), " m, up ", number(s.b), " m");
        case 'A':
            return sd::cat(name, " ", number(s.a), " m, up ", number(s.b), " m");
        case 'D':
            return sd::cat(name, " ", number(s.a), " m, down ", number(s.b), " m");
        case 'G':
            // For this kind b is a drop, so it reads "down" although the number is positive;
            // TrackDraft::raise() makes it smaller.
            return sd::cat(name, " ", number(s.a), " m, down ", number(s.b), " m");
        case 'T':
            return sd::cat(name, " ", number(s.a), " m, up ", number(s.b), " m");
        case 'Z':
            return sd::cat(name, " ", number(s.a), " m");
        case 'L':
        case 'R':
            // For curves a is the angle and b the length, the other way round from the pieces
            // whose length is in a.
            return sd::cat(name, " ", number(s.a), " deg over ", number(s.b), " m");
        case 'C':
        case 'E':
        case 'B':
        case 'M':
        case 'O':
            return sd::cat(name, " x", number(s.a));
        case 'W':
            return sd::cat(name, " ", number(s.a), " m");
        case 'K':
            return sd::cat(name, " ", number(s.a), " deg");
        case 'V':
            return sd::cat(name, " ", number(s.a), " km/h");
        case 'H':
        case 'J':
            return sd::cat(name, " ", number(s.a), " m");
        case 'F':
            return sd::cat(name, " ", number(s.a), " m");
        default:
            return name;
    }
}

}  // namespace

// Starts a new track when the session has none, so callers can use the result without a check. The
// reference belongs to the session's draft and should not be kept once the session is given
// another track.
editor::TrackDraft& TrackEditor::draft() {
    auto& session = engine().service<editor::TrackSession>();
    if (!session.draft) session.editNew();
    return *session.draft;
}

// The materials have to exist before refresh(), because rebuild() hands them to the boxes it
// creates. The view is restored from the session, so the choice made earlier is kept when the
// scene is opened again.
void TrackEditor::start() {
    road_ = paint("EditorRoad", Color(0.32f, 0.34f, 0.4f));
    ramp_ = paint("EditorRamp", Color(0.95f, 0.42f, 0.1f));
    chosen_ = paint("EditorSelected", Color(1.0f, 0.86f, 0.2f), Color(0.35f, 0.28f, 0.0f));
    bad_ = paint("EditorBad", Color(0.95f, 0.15f, 0.12f), Color(0.45f, 0.02f, 0.0f));
    start_ = paint("EditorStart", Color(0.2f, 0.85f, 0.35f), Color(0.0f, 0.25f, 0.05f));
    finish_ = paint("EditorFinish", Color(0.97f, 0.97f, 1.0f), Color(0.2f, 0.2f, 0.25f));
    coin_ = paint("EditorCoin", Color(1.0f, 0.8f, 0.1f), Color(0.3f, 0.2f, 0.0f));
    save_ = paint("EditorSavePoint", Color(0.2f, 0.5f, 1.0f), Color(0.0f, 0.1f, 0.3f));
    other_ = paint("EditorMarker", Color(0.8f, 0.35f, 0.9f));
    auto& session = engine().service<editor::TrackSession>();
    draft();
    if (session.folder.empty()) say("Tracks cannot be saved here (no data folder)");
    // Once the editor is open the test drive is over; left set, the mark would bring up the return
    // button in a later ordinary run.
    session.testDriving = false;
    if (session.topView)
        topView();
    else
        orbitView();
    refresh();
}

void TrackEditor::say(const std::string& text) {
    message = text;
    if (sd::Text* t = status.get()) t->text = text;
}

// The shared end of the tools: a refused change shows its reason and skips the redraw, since the
// draft is as it was.
void TrackEditor::changed(bool ok, const char* refused) {
    if (!ok) {
        say(refused);
        return;
    }
    refresh();
}

// The kind arrives as text, so it must be exactly one character and in the palette; "" and "SS"
// are both answered with a message.
void TrackEditor::place(std::string kind) {
    const editor::PaletteEntry* e = kind.size() == 1 ? editor::paletteEntry(kind[0]) : nullptr;
    if (!e) {
        say(sd::cat("No piece \"", kind, "\""));
        return;
    }
    const bool ok = draft().place(e->kind);
    // Said before the refresh on purpose: if the track now has a problem, refresh() writes that
    // over this text.
    if (ok) say(sd::cat(e->caption, " placed"));
    // The kind was already found in the palette, so the piece limit is the one reason left for a
    // refusal.
    changed(ok, "No more pieces fit");
}
void TrackEditor::removePiece() { changed(draft().remove(), "Select a piece to delete"); }
void TrackEditor::turn() { changed(draft().turn(), "Only curves turn"); }
void TrackEditor::bendMore() { changed(draft().bend(1), "Only curves bend (up to 360 degrees)"); }
void TrackEditor::bendLess() { changed(draft().bend(-1), "Only curves bend (down to 15 degrees)"); }
void TrackEditor::longer() { changed(draft().stretch(1), "That piece is as long as it gets"); }
void TrackEditor::shorter() { changed(draft().stretch(-1), "That piece is as short as it gets"); }
void TrackEditor::raise() { changed(draft().raise(1), "Only road and gaps go up and down"); }
void TrackEditor::lower() { changed(draft().raise(-1), "Only road and gaps go up and down"); }
void TrackEditor::undo() { changed(draft().undo(), "Nothing to undo"); }
void TrackEditor::redo() { changed(draft().redo(), "Nothing to redo"); }

// The draft clamps the number, so stepping on from the last piece or back from the start leaves
// the selection in place.
void TrackEditor::selectPiece(int piece) {
    draft().select(piece);
    refresh();
}
void TrackEditor::selectNext() { selectPiece(draft().selected() + 1); }
void TrackEditor::selectPrevious() { selectPiece(draft().selected() - 1); }
void TrackEditor::selectRow(int row) {
    // Converts a visible row into a piece: with listTop_ at 5, row 2 is piece 6, shown as "7." in
    // the list. Blank rows below the last piece are ignored by the test that follows, where
    // selectPiece() alone would clamp them to the last piece.
    const int piece = listTop_ + row - 1;  // row 0 is the start
    if (piece < static_cast<int>(draft().track().pieces.size())) selectPiece(piece);
}

// Finds the piece by drawing sample points of the track onto the screen and taking the one nearest
// to the click. No colliders are needed, and gaps can be picked like road.
void TrackEditor::pickAt(sd::Vec2 at) {
    GameObject* cam = camera.get();
    const sd::Camera* lens = cam ? cam->getComponent<sd::Camera>() : nullptr;
    if (!lens) return;
    const sd::Vec2 screen = engine().service<sd::UISystem>().screenSize();
    const Vec3 eye = cam->transform().position();
    // The inverse rotation turns an offset in the world into the camera's own axes, with z
    // pointing ahead.
    const Quat toView = cam->transform().rotation().inverse();
    // Half the view's height at distance 1. With a field of view of 60 degrees it is about 0.58,
    // so a point 10 ahead meets the upper edge at about 5.8 up. The width follows from the aspect.
    const float tanHalf = std::tan(lens->fieldOfView * 0.5f * sd::kDeg2Rad);
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    // Where a point of the track is drawn, in pixels; none behind the camera.
    auto drawnAt = [&](Vec3 p) -> std::optional<sd::Vec2> {
        const Vec3 v = toView * (p - eye);
        // Points behind the camera would be mirrored onto the screen by the division below, and
        // points at z near 0 would blow up, so both are left out.
        if (v.z <= 0.5f) return std::nullopt;
        // The edges of the view are at -1 and 1; 0 lands in the middle of the screen after the
        // conversion to pixels.
        const float nx = v.x / (v.z * tanHalf * aspect), ny = v.y / (v.z * tanHalf);
        return sd::Vec2{(nx + 1) * 0.5f * screen.x, (ny + 1) * 0.5f * screen.y};
    };
    const tracks::TrackShape shape = tracks::shapeOf(draft().track().pieces);
    // -2 stands for nothing near, because -1 is already the draft's selection for the start.
    int best = -2;
    // On a screen 1080 high this is about 43 pixels. It shrinks with each closer point, so it is
    // both the limit and the best distance so far; on a tie the earlier piece stays.
    float bestDistance = screen.y * 0.04f;  // within a finger's width of the road
    auto consider = [&](int piece, Vec3 p) {
        if (auto s = drawnAt(p)) {
            const float d = std::hypot(s->x - at.x, s->y - at.y);
            if (d < bestDistance) bestDistance = d, best = piece;
        }
    };
    // The middle of the start slab, which rebuild() draws from z = -12 to 0.
    consider(TrackEditor::kStartPick, {0, content::kSkyHeight, -6});
    for (size_t i = 0; i < shape.pieces.size(); ++i) {
        const auto& pts = shape.pieces[i].points;
        // Along each stretch of the piece, every few metres, so a long straight is hit anywhere.
        for (size_t k = 1; k < pts.size(); ++k) {
            // A stretch of 60 m gets 15 steps and so 16 points, including both ends; one shorter
            // than 8 m gets a single step and just its ends.
            const int steps = std::max(1, static_cast<int>(distance(pts[k - 1], pts[k]) / 4.0f));
            for (int j = 0; j <= steps; ++j)
                consider(static_cast<int>(i),
                         pts[k - 1] + (pts[k] - pts[k - 1]) * (static_cast<float>(j) / steps));
        }
    }
    if (best > -2) selectPiece(best);
}

// The orbit component is switched off before frame() places the camera, or the two would both move
// it. The label names the view that the button leads to, not the present one.
void TrackEditor::topView() {
    engine().service<editor::TrackSession>().topView = true;
    if (CameraRotate* o = orbit.get()) o->setEnabled(false);
    if (sd::Text* t = viewLabel.get()) t->text = "Orbit view";
    frame();
}

void TrackEditor::orbitView() {
    engine().service<editor::TrackSession>().topView = false;
    // From behind and above the joint the next piece goes on; the orbit takes over from there.
    GameObject* cam = camera.get();
    GameObject* f = focus.get();
    if (cam && f) {
        const Vec3 at = f->transform().position();
        // An offset of 45 to the side, 55 up and 65 back along the world's axes, whatever way the
        // road is heading at that point.
        cam->transform().setPosition(at + Vec3{-45, 55, -65});
        cam->transform().lookAt(at);
    }
    if (CameraRotate* o = orbit.get()) {
        o->setEnabled(true);
        // Drops a zoom left from earlier use, so the view begins at the orbit's average distance.
        o->desiredDistance = o->averageDistance;
    }
    if (sd::Text* t = viewLabel.get()) t->text = "Top view";
    frame();
}

void TrackEditor::toggleView() {
    if (engine().service<editor::TrackSession>().topView)
        orbitView();
    else
        topView();
}

void TrackEditor::rename() {
    if (NameEntry* n = nameEntry.get()) {
        // Set again at each opening, since the panel keeps its last callback.
        n->onDone = [this](const std::string& name) { renameTo(name); };
        n->open(draft().track().name);
    }
}

// The draft cleans the name, so the message quotes the draft's name and not the argument. The
// refresh comes before saving, which lets a save error remain as the last message.
void TrackEditor::renameTo(std::string name) {
    draft().rename(name);
    refresh();
    if (keep()) say(sd::cat("Renamed \"", draft().track().name, "\""));
}

// The first save asks the library for a new file and stores it in the session; later saves
// overwrite that file. Returns true only when the draft was written. Without a data folder it
// returns false and says nothing, so callers that need the file must look at the result.
bool TrackEditor::keep() {
    auto& session = engine().service<editor::TrackSession>();
    if (session.folder.empty()) return false;
    std::string error;
    const tracks::TrackLibrary lib = session.library();
    if (session.file.empty()) {
        if (auto f = lib.saveNew(draft().track(), error)) session.file = *f;
    } else {
        lib.save(session.file, draft().track(), error);
    }
    file = session.file;
    // Both ways of saving report failure through this text, so an empty one means success. The
    // message shown on the screen is also logged.
    if (!error.empty()) {
        sd::logWarning(sd::cat("track editor: ", error));
        say("Cannot save: " + error);
        return false;
    }
    return true;
}

void TrackEditor::save() {
    if (keep()) say(sd::cat("Saved as ", file));
}

void TrackEditor::testDrive() {
    const tracks::TrackCheck c = tracks::checkTrack(draft().track());
    if (!c.ok) {
        say(c.message);
        return;
    }
    // The result is not looked at: the drive uses the draft in memory, so it also works where
    // nothing can be saved.
    keep();
    editor::startTestDrive(engine(), draft().track(), 0);
}

void TrackEditor::testDriveHere() {
    // The start counts as piece 0, so with -1 selected the whole track is driven.
    const int from = std::max(0, draft().selected());
    // The check covers the part that will be driven, while the whole draft and the index are
    // handed to startTestDrive().
    const tracks::Track part = editor::trackFrom(draft().track(), from);
    const tracks::TrackCheck c = tracks::checkTrack(part);
    if (!c.ok) {
        say(c.message);
        return;
    }
    keep();
    editor::startTestDrive(engine(), draft().track(), from);
}

// Checks, saves, has the test pilot drive the saved file, then records the outcome. The saving
// cannot be skipped here as it can for a test drive, because the helper is given the path of the
// file and not the draft.
void TrackEditor::publish() {
    const tracks::TrackCheck c = tracks::checkTrack(draft().track());
    if (!c.ok) {
        say(c.message + "; it stays a draft");
        return;
    }
    if (!keep()) return;
    auto& session = engine().service<editor::TrackSession>();
    say("The test pilot is driving it...");
    const tracks::PublishResult r =
        tracks::publishInHelper(session.publisher, session.folder / session.file);
    // The outcome is put on a copy and offered to the draft, which takes it over if the content is
    // the same. Flag and author time are passed together, also when the pilot did not succeed.
    tracks::Track t = draft().track();
    t.published = r.published;
    t.authorMs = r.authorMs;
    draft().published(t);
    refresh();
    // Saved a second time, now with the outcome; the first save still held the track as it was
    // before the drive.
    keep();
    sd::logInfo(sd::cat("track editor: ", r.message));
    // Comes last so that neither the refresh nor the second save leaves its own text in place of
    // the result.
    say(r.message);
}

// Saves what can be saved and leaves in either case, even when keep() reports an error.
void TrackEditor::back() {
    keep();
    engine().loadScene(sceneName(Scenes::TK_LevelSelection));
}

void TrackEditor::update() {
    // While a name is typed its keys must not reach the tools: a T would turn a curve and
    // Backspace would delete a piece.
    if (NameEntry* n = nameEntry.get(); n && n->gameObject().activeInHierarchy()) return;
    auto& in = engine().service<sd::Input>();
    // A click on the view (not on the interface, and not a drag that turns the orbit view)
    // selects the piece under it.
    const bool onInterface =
        engine().service<sd::UISystem>().hitTest(in.mousePosition()).has_value();
    // The press is remembered only if it began on the view, so a press that starts on a button and
    // ends over the track selects nothing.
    if (in.getMouseButtonDown(0) && !onInterface) pressedAt_ = in.mousePosition();
    if (in.getMouseButtonUp(0) && pressedAt_) {
        const sd::Vec2 d = in.mousePosition() - *pressedAt_;
        // Measured between press and release: a hand that moved 3 and 4 pixels is 5 away and still
        // clicks, one that moved 6 and 8 is 10 away and counts as a drag.
        if (std::hypot(d.x, d.y) < 8) pickAt(in.mousePosition());
        pressedAt_.reset();
    }
    if (in.getKey(sd::Key::LeftControl) || in.getKey(sd::Key::RightControl)) {
        if (in.getKeyDown(sd::Key::Z)) undo();
        if (in.getKeyDown(sd::Key::Y)) redo();
        // Leaves even when neither key was pressed, so holding control keeps letters such as S and
        // A from changing the piece.
        return;
    }
    // The shortcuts: one key, one tool.
    using Tool = void (TrackEditor::*)();
    static constexpr std::pair<sd::Key, Tool> kKeys[] = {
        {sd::Key::RightArrow, &TrackEditor::selectNext},
        {sd::Key::LeftArrow, &TrackEditor::selectPrevious},
        {sd::Key::UpArrow, &TrackEditor::raise},
        {sd::Key::DownArrow, &TrackEditor::lower},
        {sd::Key::Delete, &TrackEditor::removePiece},
        {sd::Key::Backspace, &TrackEditor::removePiece},
        {sd::Key::T, &TrackEditor::turn},
        {sd::Key::W, &TrackEditor::longer},
        {sd::Key::S, &TrackEditor::shorter},
        {sd::Key::D, &TrackEditor::bendMore},
        {sd::Key::A, &TrackEditor::bendLess},
        {sd::Key::V, &TrackEditor::toggleView},
    };
    for (const auto& [key, tool] : kKeys)
        if (in.getKeyDown(key)) {
            (this->*tool)();
            // One tool a frame: when several keys go down together, the first in the table wins.
            return;
        }
}

// Copies the draft's state into the public fields, the texts and the preview. Needed after each
// change of the draft or the selection, as nothing here watches the draft.
void TrackEditor::refresh() {
    editor::TrackDraft& d = draft();
    const tracks::Track& t = d.track();
    const tracks::TrackCheck c = tracks::checkTrack(t);
    pieceCount = static_cast<int>(t.pieces.size());
    selected = d.selected();
    recipe = tracks::recipeOf(t);
    problem = c.ok ? "" : c.message;
    ready = c.ok;
    published = t.published;
    authorMs = t.authorMs;
    file = engine().service<editor::TrackSession>().file;
    if (sd::Text* x = title.get())
        x->text = t.published ? sd::cat(t.name, " - author time ", tk::formatRunTime(t.authorMs))
                              : t.name + " (draft)";
    if (sd::Text* x = pieceInfo.get()) {
        const content::Segment* s = d.selectedPiece();
        x->text = s ? sd::cat("Piece ", selected + 1, " of ", pieceCount, ": ", describePiece(*s))
                    : sd::cat("The start: new pieces go first (", pieceCount, " pieces)");
    }
    // The list: the start, then the pieces, scrolled to keep the selection in view.
    const int total = pieceCount + 1;
    const int sel = selected + 1;
    // Keeps the selection near the middle and stops at both ends. With 12 rows and 31 entries,
    // selecting entry 20 puts 14 on top, while entry 30 stops at 31 - 12 = 19. A list shorter than
    // the rows stays at 0. selectRow() reads the stored value.
    int top = std::clamp(sel - kListRows / 2, 0, std::max(0, total - kListRows));
    listTop_ = top;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        sd::Text* x = rows[static_cast<size_t>(r)].get();
        if (!x) continue;
        const int entry = top + r;
        x->text = entry >= total ? ""
                  : entry == 0   ? std::string("Start")
                                 : sd::cat(entry, ". ",
                                           describePiece(t.pieces[static_cast<size_t>(entry - 1)]));
        x->color = entry == sel ? Color(1.0f, 0.86f, 0.2f) : Color::white();
    }
    if (!c.ok)
        say(c.message);
    else if (message.empty() || message == problem)
        say(c.message);
    // Draws the whole preview again, also when just the selection moved, since the colours and the
    // yellow post depend on it.
    rebuild();
    frame();
}

// Lays a box 1 m thick from a to b so that its upper face, not its middle, runs through the two
// points.
GameObject& TrackEditor::slab(GameObject& parent, Vec3 a, Vec3 b, float width,
                              const sd::MaterialPtr& m) {
    const Vec3 d = b - a;
    // Two points that coincide would give a box without length; 0.1 is the least.
    const float len = std::max(d.length(), 0.1f);
    const float yaw = std::atan2(d.x, d.z) * sd::kRad2Deg;
    // Negative because a positive pitch tips the box's front down: a climb of 3 over 4 level
    // metres gives about -37 degrees.
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * sd::kRad2Deg;
    const Quat rot = Quat::euler(pitch, yaw, 0);
    // Lowered by half the thickness along the box's own up direction, which on a slope is not the
    // world's. The extra 0.3 of length makes neighbouring slabs overlap at the joints.
    GameObject& g =
        marker(parent, (a + b) * 0.5f - rot * Vec3::up() * 0.5f, {width, 1.0f, len + 0.3f}, m);
    g.transform().setRotation(rot);
    return g;
}

// Makes a box centred on the given point. The parent should lie under the preview object, so that
// the next rebuild() removes the box with the rest.
GameObject& TrackEditor::marker(GameObject& parent, Vec3 at, Vec3 size, const sd::MaterialPtr& m) {
    GameObject& g = gameObject().scene()->create("Piece", parent);
    g.transform().setPosition(at);
    auto& r = g.addComponent<sd::Renderer>();
    r.shape = sd::MeshShape::Box;
    r.size = size;
    r.setSharedMaterial(m);
    return g;
}

void TrackEditor::rebuild() {
    GameObject* root = preview.get();
    if (!root) return;
    for (const auto& child : root->children()) engine().destroy(*child);
    GameObject& g = gameObject().scene()->create("Drawn", *root);
    const tracks::Track& t = draft().track();
    const tracks::TrackShape shape = tracks::shapeOf(t.pieces);
    const tracks::TrackCheck c = tracks::checkTrack(t);
    // One flag a piece, so a piece that both crosses another and leaves the bounds is counted once
    // in badPieces. A negative gapAtStart means there is none.
    std::vector<bool> bad(t.pieces.size(), false);
    for (int i : c.outOfBounds) bad[static_cast<size_t>(i)] = true;
    for (int i : c.crossing) bad[static_cast<size_t>(i)] = true;
    if (c.gapAtStart >= 0) bad[static_cast<size_t>(c.gapAtStart)] = true;
    badPieces = static_cast<int>(std::count(bad.begin(), bad.end(), true));
    const int sel = draft().selected();
    // The start: the car's slab and a post.
    const Vec3 origin{0, content::kSkyHeight, 0};
    slab(g, origin - Vec3{0, 0, 12}, origin, 12, sel < 0 ? chosen_ : start_);
    marker(g, origin + Vec3{0, 3, 0}, {1, 6, 1}, start_);
    for (size_t i = 0; i < shape.pieces.size(); ++i) {
        const tracks::PieceShape& p = shape.pieces[i];
        const char kind = t.pieces[i].kind;
        // The order decides the colour of road and gaps: a faulty piece stays red even while it is
        // selected, and the ramp colour shows only on a sound, unselected one.
        const sd::MaterialPtr& m = bad[i]                       ? bad_
                                   : static_cast<int>(i) == sel ? chosen_
                                   : kind == 'U'                ? ramp_
                                                                : road_;
        if (p.road) {
            // Each pair of neighbouring points gets a slab, so a piece with 5 points is drawn as
            // 4.
            for (size_t k = 1; k < p.points.size(); ++k)
                slab(g, p.points[k - 1], p.points[k], p.width, m);
        } else if (kind == 'G' || kind == 'T') {
            // A gap or a launch: posts at its lip and its landing, so it can be seen and picked.
            marker(g, p.points.front() + Vec3{0, 1, 0}, {p.width, 0.3f, 0.3f}, m);
            marker(g, p.points.back() + Vec3{0, 1, 0}, {p.width, 0.3f, 0.3f}, m);
        } else {
            const sd::MaterialPtr& look = static_cast<int>(i) == sel   ? chosen_
                                          : kind == 'C' || kind == 'E' ? coin_
                                          : kind == 'P'                ? save_
                                                                       : other_;
            // A piece without road of its own floats 2.5 m above its first point: a P as a bar
            // across the road's width, others as a cube of 1.5 m.
            marker(g, p.points.front() + Vec3{0, 2.5f, 0},
                   kind == 'P' ? Vec3{p.width, 0.6f, 0.6f} : Vec3{1.5f, 1.5f, 1.5f}, look);
        }
    }
    // The finish, 20 m after the last piece, as the generator lays it.
    const Vec3 end = shape.pieces.empty() ? origin : shape.pieces.back().points.back();
    const float yaw = shape.pieces.empty() ? 0 : shape.pieces.back().yawEnd;
    // Yaw is measured from z towards x, so 90 degrees gives (1, 0, 0). The height is left at 0,
    // which keeps the finish level even after a climb.
    const Vec3 fwd{std::sin(yaw * sd::kDeg2Rad), 0, std::cos(yaw * sd::kDeg2Rad)};
    // A track without pieces takes the start slab's width of 12, and its finish is laid straight
    // on from the origin.
    const float width = shape.pieces.empty() ? 12 : shape.pieces.back().width;
    slab(g, end, end + fwd * 20, width, road_);
    slab(g, end + fwd * 20, end + fwd * 60, width, finish_);
    marker(g, end + fwd * 20 + Vec3{0, 4, 0}, {width + 2, 0.8f, 0.8f}, finish_);
    // Where the next piece joins: a yellow post at the end of the selection.
    const Vec3 join = sel < 0 ? origin : shape.pieces[static_cast<size_t>(sel)].points.back();
    // The join is the start's origin when nothing is selected, otherwise the last point of the
    // selected piece, the place where TrackDraft::place() will add to the road.
    marker(g, join + Vec3{0, 4, 0}, {1.2f, 8, 1.2f}, chosen_);
    // orbitView() aims the camera from this position, so it has to follow the selection.
    if (GameObject* f = focus.get()) f->transform().setPosition(join);
}

// Does nothing in the orbit view, where the player turns the camera; refresh() can therefore call
// it without asking which view is on.
void TrackEditor::frame() {
    GameObject* cam = camera.get();
    if (!cam || !engine().service<editor::TrackSession>().topView) return;
    const tracks::TrackShape shape = tracks::shapeOf(draft().track().pieces);
    const Vec3 mid = (shape.lo + shape.hi) * 0.5f;
    // The longer side of the track seen from above, at least 60, plus a margin of 80. A track of
    // 200 by 120 m gives 280, which puts the camera 364 above its highest point; a tiny track
    // still gets 140.
    const float reach = std::max({shape.hi.x - shape.lo.x, shape.hi.z - shape.lo.z, 60.0f}) + 80;
    // Straight down over the middle, high enough that the whole track fits the view; the
    // palette and the list cover the screen's sides, so a little higher than the track needs.
    cam->transform().setPosition({mid.x, shape.hi.y + reach * 1.3f, mid.z});
    cam->transform().setRotation(Quat::euler(90, 0, 0));
}
