/*
 * Shows the player's saved tracks page by page and starts what can be done with them. refresh() is
 * the centre: it reads the shelf from the session's library, clamps the page and fills the row
 * objects, and the paging, level, rename and delete handlers change their state and then call it.
 * A row number from a button is turned into a shelf entry by entry(), using the current page.
 * Playing and editing pass the track on through engine services before loading the next scene. The
 * builders at the end create the objects and wire the buttons, by name, to the operations
 * registered in describe().
 */
#include "content/editor/MyTracks.h"

#include <algorithm>

#include "content/editor/NameEntry.h"
#include "content/editor/TrackSession.h"
#include "content/front/FrontLook.h"
#include "content/tracks/BuiltInTracks.h"
#include "content/tracks/TrackPlay.h"
#include "content/ui/UiBuilder.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "play/StuntMedals.h"

SD_REGISTER(MyTracks)

using sd::Color;
using sd::GameObject;
using sd::Vec2;

// The panel's buttons are bound with these operation names as strings ("play", "renameRow"), so a
// name changed here must also be changed in buildMyTracksPanel and addMyTracks.
void MyTracks::describe(sd::Describe<MyTracks>& d) {
    d.field("page", &MyTracks::page)
        .field("level", &MyTracks::level)
        .field("listed", &MyTracks::listed)
        .field("message", &MyTracks::message)
        .op("refresh", &MyTracks::refresh)
        .op("play", &MyTracks::play)
        .op("edit", &MyTracks::edit)
        .op("renameRow", &MyTracks::renameRow)
        .op("deleteRow", &MyTracks::deleteRow)
        .op("create", &MyTracks::create)
        .op("editLevel", &MyTracks::editLevel)
        .op("nextLevel", &MyTracks::nextLevel)
        .op("previousLevel", &MyTracks::previousLevel)
        .op("nextPage", &MyTracks::nextPage)
        .op("previousPage", &MyTracks::previousPage);
}

namespace {

// Takes either a child that carries the text itself, such as a label, or one that holds it in a
// child of its own named "Text". A missing row, child or text is passed over without a message.
void setText(GameObject* row, const char* child, const std::string& text) {
    if (!row) return;
    GameObject* c = row->findChild(child);
    if (!c) return;
    if (auto* t = c->getComponent<sd::Text>()) {
        t->text = text;
    } else if (GameObject* inner = c->findChild("Text")) {
        if (auto* it = inner->getComponent<sd::Text>()) it->text = text;
    }
}

void showChild(GameObject* row, const char* child, bool on) {
    if (GameObject* c = row ? row->findChild(child) : nullptr) c->setActive(on);
}

}  // namespace

// Showing the panel again forgets a deletion that was asked for but not confirmed, then reads the
// shelf afresh.
void MyTracks::onEnable() {
    confirmDelete_ = -1;
    refresh();
}

// Keeps the text in the message field even when there is no status label; refresh() later looks at
// that field to decide whether its own hint is out of date.
void MyTracks::say(const std::string& text) {
    message = text;
    if (sd::Text* t = status.get()) t->text = text;
}

// The pointer leads into shelf_ and is good until the next refresh(), which replaces that vector.
// The row is checked as well as the index, since row 8 on page 0 would otherwise reach the first
// track of page 1. Null means there is no such entry.
const tracks::ShelfEntry* MyTracks::entry(int row) const {
    const int i = page * kRows + row;
    return row >= 0 && row < kRows && i >= 0 && i < static_cast<int>(shelf_.size())
               ? &shelf_[static_cast<size_t>(i)]
               : nullptr;
}

// Callers may leave page out of range, as it is put right here. Rows are refilled from scratch
// each time, so a handler needs to change its state first and call this afterwards.
void MyTracks::refresh() {
    const auto& session = engine().service<editor::TrackSession>();
    shelf_ = session.folder.empty() ? std::vector<tracks::ShelfEntry>{} : session.library().list();
    listed = static_cast<int>(shelf_.size());
    // Rounds up, and an empty shelf still counts as one page: 17 tracks give (17 + 7) / 8 = 3
    // pages, 0 tracks give 1. The clamp below therefore has a valid range, and it also brings the
    // page back when deleting empties the last one.
    const int pages = std::max(1, (listed + kRows - 1) / kRows);
    page = std::clamp(page, 0, pages - 1);
    if (sd::Text* t = pageLabel.get()) t->text = sd::cat("Page ", page + 1, " of ", pages);
    if (sd::Text* t = levelLabel.get()) t->text = sd::cat("Level ", level + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        GameObject* row = rows[static_cast<size_t>(r)].get();
        const tracks::ShelfEntry* e = entry(r);
        if (row) row->setActive(e != nullptr);
        if (!e) continue;
        if (!e->track) {
            setText(row, "Name", e->file);
            // Shows just the reason: the text after "refused: ", whose 9 characters are skipped,
            // or the whole error when that marker is absent.
            setText(
                row, "Info",
                "Cannot be read: " + e->error.substr(e->error.find("refused: ") == std::string::npos
                                                         ? 0
                                                         : e->error.find("refused: ") + 9));
        } else {
            const tracks::Track& t = *e->track;
            setText(row, "Name", t.name);
            // The record is looked up by the track's content and author time, with a draft
            // counting as 0. A track whose content key has changed thus has a different record id.
            const tk::StuntRecordId id =
                tk::trackRecordId(tracks::contentKey(t), t.published ? t.authorMs : 0);
            const tk::StuntRecord rec = tk::readStuntRecord(engine().prefs(), id);
            std::string info =
                t.published ? "Author " + tk::formatRunTime(t.authorMs) : std::string("Draft");
            if (rec.bestMs > 0) info += " - best " + tk::formatRunTime(rec.bestMs);
            if (rec.medal != tk::Medal::None) info += sd::cat(" - ", tk::medalName(rec.medal));
            setText(row, "Info", sd::cat(info, " - ", t.pieces.size(), " pieces"));
        }
        for (const char* b : {"Play", "Edit", "Rename"}) showChild(row, b, e->track.has_value());
        // The index covers the whole shelf, not the page: row 2 of page 1 is 10. Turning the page
        // does not move the question to another track in the same row.
        setText(row, "Delete", confirmDelete_ == page * kRows + r ? "Sure?" : "Delete");
    }
    // Only the empty-shelf hint is written or cleared here. Other messages stay, so a handler's
    // report is not lost on a later page turn.
    if (listed == 0)
        say(session.folder.empty() ? "Tracks cannot be kept here" : "No tracks yet: press Create");
    else if (message.starts_with("No tracks"))
        say("");
}

// The test-drive mark is cleared first because TestDriveReturn reads it when the gameplay scene
// starts, and would otherwise show its button during ordinary play.
void MyTracks::play(int row) {
    const tracks::ShelfEntry* e = entry(row);
    if (!e || !e->track) return;
    auto& session = engine().service<editor::TrackSession>();
    session.testDriving = false;
    tracks::choosePlayerTrack(engine(), *e->track);
    engine().loadScene("TK_Gameplay");
}

void MyTracks::edit(int row) {
    const tracks::ShelfEntry* e = entry(row);
    if (!e || !e->track) return;
    engine().service<editor::TrackSession>().edit(*e->track, e->file);
    engine().loadScene(editor::kEditorScene);
}

void MyTracks::renameRow(int row) {
    const tracks::ShelfEntry* e = entry(row);
    NameEntry* n = nameEntry.get();
    if (!e || !e->track || !n) return;
    // Copied, because the name is typed over later frames and the shelf entry may have been
    // replaced by then. The file identifies the track in the closure, not the row.
    const std::string file = e->file;
    n->onDone = [this, file](const std::string& name) {
        std::string error;
        const bool ok =
            engine().service<editor::TrackSession>().library().rename(file, name, error);
        // Refreshed before the report, so that the report is the last text written to the status
        // label.
        refresh();
        say(ok ? sd::cat("Renamed \"", name, "\"") : error);
    };
    n->open(e->track->name);
}

// The first press on a row marks it and relabels its button; a second press on the same row
// deletes. Pressing Delete on another row moves the mark there instead. Unreadable files are
// accepted too, unlike in the other row handlers.
void MyTracks::deleteRow(int row) {
    const tracks::ShelfEntry* e = entry(row);
    if (!e) return;
    const int i = page * kRows + row;
    if (confirmDelete_ != i) {
        confirmDelete_ = i;
        refresh();
        return;
    }
    confirmDelete_ = -1;
    std::string error;
    // Copied before the refresh below, which replaces the shelf that e points into. A file that
    // could not be read has no track name, so its file name is reported.
    const std::string name = e->track ? e->track->name : e->file;
    const bool ok = engine().service<editor::TrackSession>().library().remove(e->file, error);
    refresh();
    say(ok ? sd::cat("Deleted \"", name, "\"") : error);
}

void MyTracks::create() {
    engine().service<editor::TrackSession>().editNew();
    engine().loadScene(editor::kEditorScene);
}

void MyTracks::editLevel() {
    tracks::Track t = tracks::builtInTrack(level);
    // A copy of the level: a draft of the player's own until it is published.
    t.name = sd::cat("My level ", level + 1);
    // The flag and the author time are reset together, as TrackDraft::changed() does, so the copy
    // does not carry the level's time.
    t.published = false;
    t.authorMs = 0;
    engine().service<editor::TrackSession>().edit(std::move(t), "");
    engine().loadScene(editor::kEditorScene);
}

void MyTracks::nextLevel() {
    level = (level + 1) % tracks::builtInTrackCount();
    refresh();
}
void MyTracks::previousLevel() {
    // The count is added before the remainder because -1 % n is negative in C++: with 10 levels,
    // level 0 goes to (0 + 9) % 10 = 9.
    level = (level + tracks::builtInTrackCount() - 1) % tracks::builtInTrackCount();
    refresh();
}
// May step past the last page; the clamp in refresh() undoes that, so the page stays where it was.
// previousPage() relies on the same clamp at 0.
void MyTracks::nextPage() {
    ++page;
    refresh();
}
void MyTracks::previousPage() {
    --page;
    refresh();
}

namespace content {

GameObject& buildMyTracksPanel(sd::Scene& s, GameObject& canvas, GameObject& backTo) {
    using namespace content::front;
    GameObject& panel = ui::panel(s, canvas, "MyTracks", kBackdrop, false);
    auto& my = panel.addComponent<MyTracks>();
    ui::label(s, panel, "Title", {0, 440}, {1000, 110}, "My tracks", 80);
    my.status =
        sd::Ref<sd::Text>(&ui::label(s, panel, "Status", {0, 365}, {1400, 50}, "", 34, kSubtle));
    // Rows are 80 high and 88 apart, so 8 is left between them and the last one sits at 280 - 616
    // = -336. The children's names are those that refresh() looks up.
    for (int r = 0; r < MyTracks::kRows; ++r) {
        GameObject& row = ui::box(s, panel, "Row " + std::to_string(r + 1),
                                  {0, 280.0f - 88.0f * static_cast<float>(r)}, {1600, 80});
        row.addComponent<sd::Image>().color = kCard;
        ui::label(s, row, "Name", {-560, 14}, {440, 50}, "", 38).alignment =
            sd::TextAnchor::MiddleLeft;
        ui::label(s, row, "Info", {-420, -22}, {720, 34}, "", 26, kSubtle).alignment =
            sd::TextAnchor::MiddleLeft;
        struct B {
            const char* name;
            const char* op;
            float x;
            Color c;
        };
        const B buttons[] = {{"Play", "play", 250, kGood},
                             {"Edit", "edit", 420, kButton},
                             {"Rename", "renameRow", 590, kQuiet},
                             {"Delete", "deleteRow", 750, Color(0.7f, 0.15f, 0.12f, 0.95f)}};
        for (const B& b : buttons) {
            sd::Button& btn =
                ui::button(s, row, b.name, {b.x, 0}, {b.name[0] == 'D' ? 130.0f : 160.0f, 66},
                           b.name, nullptr, "", b.c);
            // The row number is bound to the button. It must match the row's place in my.rows,
            // which holds because both follow the order of this loop.
            btn.onClick.add(my, b.op, sd::Value(r));
        }
        my.rows.emplace_back(&row);
    }
    ui::button(s, panel, "PreviousPage", {-140, -440}, {120, 80}, "<", &my, "previousPage", kQuiet);
    my.pageLabel =
        sd::Ref<sd::Text>(&ui::label(s, panel, "Page", {0, -440}, {200, 60}, "", 30, kSubtle));
    ui::button(s, panel, "NextPage", {140, -440}, {120, 80}, ">", &my, "nextPage", kQuiet);
    ui::button(s, panel, "Create", {700, -440}, {280, 90}, "Create", &my, "create", kGood);
    // A built-in level as the start of a new track.
    ui::button(s, panel, "PreviousLevel", {-620, -440}, {80, 80}, "<", &my, "previousLevel",
               kQuiet);
    my.levelLabel =
        sd::Ref<sd::Text>(&ui::label(s, panel, "Level", {-500, -440}, {160, 60}, "", 34));
    ui::button(s, panel, "NextLevel", {-380, -440}, {80, 80}, ">", &my, "nextLevel", kQuiet);
    ui::button(s, panel, "EditLevel", {-840, -440}, {200, 80}, "Edit a copy", &my, "editLevel",
               kButton);
    sd::Button& back = ui::goesBack(
        ui::button(s, panel, "Back", {420, -440}, {220, 90}, "Back", nullptr, "", kQuiet));
    // Holds references that are looked up at the click, so an object that is gone by then is
    // skipped.
    back.onClick.addListener([p = sd::Ref<GameObject>(&panel), b = sd::Ref<GameObject>(&backTo)] {
        if (GameObject* x = p.get()) x->setActive(false);
        if (GameObject* x = b.get()) x->setActive(true);
    });
    // Built after the rows and buttons, so that the name card lies over them.
    my.nameEntry = sd::Ref<NameEntry>(&content::nameEntryPanel(s, panel));
    return panel;
}

void addMyTracks(sd::Scene& s, GameObject& canvas, GameObject& levelPanel, Vec2 at) {
    // Back on the level selection, a track played or test-driven before is no longer the
    // gameplay scene's level: a level picked here plays that level.
    tracks::clearPlayerTrack(s.engine());
    s.engine().service<editor::TrackSession>().testDriving = false;
    GameObject& panel = buildMyTracksPanel(s, canvas, levelPanel);
    auto* my = panel.getComponent<MyTracks>();
    // Works on the component while its panel is still hidden, since create() needs nothing from
    // the rows or the shelf.
    ui::button(s, levelPanel, "Create", at + Vec2{0, 40}, {190, 68}, "Create", my, "create",
               front::kGood);
    sd::Button& open = ui::button(s, levelPanel, "MyTracks", at + Vec2{0, -38}, {190, 68},
                                  "My tracks", nullptr, "", front::kButton);
    open.onClick.addListener(
        [p = sd::Ref<GameObject>(&panel), l = sd::Ref<GameObject>(&levelPanel)] {
            if (GameObject* x = l.get()) x->setActive(false);
            if (GameObject* x = p.get()) x->setActive(true);
        });
}

}  // namespace content
