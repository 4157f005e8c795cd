#pragma once
// The track editor's screen: the track drawn over the build area as the generator will lay it
// (the start in green, the finish in white, ramps in orange, the selected piece in yellow with
// a marker where the next piece joins, pieces that leave the world or run into the road in
// red; a click on a piece selects it), the palette, the list of pieces round the selection and the
// tools. Every button works with the mouse; the keyboard has shortcuts (left and right arrows
// select, up and down raise and lower, Delete removes, Ctrl+Z / Ctrl+Y undo and redo, T turns, A /
// D bend, W / S lengthen and shorten, V switches the view).
//
// The editor keeps its state in the TrackSession, saves the track to the player's tracks folder
// before anything that leaves the screen (a test drive, publishing, going back), and comes back
// after a test drive with the same selection and view.
#include <optional>
#include <string>
#include <vector>

#include "content/editor/TrackDraft.h"
#include "platform/core/Engine.h"
#include "platform/look/Material.h"
#include "platform/ui/Text.h"

class CameraRotate;
class NameEntry;

class TrackEditor : public sd::Behaviour {
    SD_COMPONENT(TrackEditor, sd::Behaviour)
  public:
    static constexpr int kListRows = 11;
    static constexpr int kStartPick = -1;  // pickAt's choice of the start

    sd::Ref<sd::GameObject> preview;  // the drawn track goes under it
    sd::Ref<sd::GameObject> camera;
    sd::Ref<sd::GameObject> focus;  // what the orbit view turns about
    sd::Ref<CameraRotate> orbit;
    sd::Ref<sd::Text> title, status, pieceInfo, viewLabel;
    std::vector<sd::Ref<sd::Text>> rows;
    sd::Ref<NameEntry> nameEntry;

    // Read by scripts and tests; written by refresh().
    int pieceCount = 0;
    int selected = -1;
    std::string recipe;
    std::string problem;  // empty when the track is ready to drive
    bool ready = false;
    bool published = false;
    int authorMs = 0;
    std::string file;
    std::string message;  // the last thing the status line said
    int badPieces = 0;    // pieces drawn red

    void start() override;
    void update() override;

    // Tools.
    void place(std::string kind);  // a palette word's letter, "S", "U", ...
    void removePiece();
    void turn();
    void bendMore();
    void bendLess();
    void longer();
    void shorter();
    void raise();
    void lower();
    void undo();
    void redo();
    void selectPiece(int piece);  // -1: the start
    void selectNext();
    void selectPrevious();
    void selectRow(int row);  // a row of the list
    // Selects the piece drawn nearest the screen point AT (pixels from the bottom left), if one
    // is drawn within a short reach of it: a click on the track in the view.
    void pickAt(sd::Vec2 at);
    void topView();
    void orbitView();
    void toggleView();
    void rename();
    void renameTo(std::string name);
    void save();
    void testDrive();      // from the start
    void testDriveHere();  // from the selected piece
    void publish();
    void back();

    static void describe(sd::Describe<TrackEditor>& d);

  private:
    editor::TrackDraft& draft();
    void changed(bool ok, const char* refused);
    void refresh();
    void rebuild();
    void frame();
    bool keep();
    void say(const std::string& text);
    sd::GameObject& slab(sd::GameObject& parent, sd::Vec3 a, sd::Vec3 b, float width,
                         const sd::MaterialPtr& m);
    sd::GameObject& marker(sd::GameObject& parent, sd::Vec3 at, sd::Vec3 size,
                           const sd::MaterialPtr& m);

    sd::MaterialPtr road_, ramp_, chosen_, bad_, start_, finish_, coin_, save_, other_;
    int listTop_ = 0;
    std::optional<sd::Vec2> pressedAt_;  // where a press on the view began
};
