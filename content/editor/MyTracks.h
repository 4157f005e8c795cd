#pragma once
// "My tracks" on the TK level selection: the player's track files, eight a page, each with its
// state (draft, or its medal times' author time with the best time and medal won), and Play,
// Edit, Rename and Delete (Delete asks once more). "Create" opens the editor on a new track,
// and any built-in level can be opened in the editor as the start of a new track. A file the
// game refuses is listed with the reason and can only be deleted.
#include <string>
#include <vector>

#include "content/tracks/TrackLibrary.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class NameEntry;

class MyTracks : public sd::Behaviour {
    SD_COMPONENT(MyTracks, sd::Behaviour)
  public:
    static constexpr int kRows = 8;

    std::vector<sd::Ref<sd::GameObject>> rows;  // each with Name, Info, Play, Edit, Rename, Delete
    sd::Ref<sd::Text> pageLabel, levelLabel, status;
    sd::Ref<NameEntry> nameEntry;
    int page = 0;
    int level = 0;   // the built-in level "Edit a copy" opens (0-based)
    int listed = 0;  // tracks in the folder (read on every showing)
    std::string message;

    void onEnable() override;
    void refresh();
    void play(int row);
    void edit(int row);
    void renameRow(int row);
    void deleteRow(int row);
    void create();
    void editLevel();
    void nextLevel();
    void previousLevel();
    void nextPage();
    void previousPage();

    static void describe(sd::Describe<MyTracks>& d);

  private:
    const tracks::ShelfEntry* entry(int row) const;
    void say(const std::string& text);
    std::vector<tracks::ShelfEntry> shelf_;
    int confirmDelete_ = -1;
};

namespace content {
// The "My tracks" panel on CANVAS (hidden), opened by the "My tracks" button; BACKTO is shown
// again when it closes.
sd::GameObject& buildMyTracksPanel(sd::Scene& s, sd::GameObject& canvas, sd::GameObject& backTo);
// The level panel's "Create" and "My tracks" buttons, stacked in the cell at AT, and the panel.
void addMyTracks(sd::Scene& s, sd::GameObject& canvas, sd::GameObject& levelPanel, sd::Vec2 at);
}  // namespace content
