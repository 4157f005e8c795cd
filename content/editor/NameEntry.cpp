/*
 * Builds the name card and turns key presses into a name. open() stores the starting text and
 * activates the panel, update() then edits the text each frame, and confirm() or cancel() hides
 * the panel again. The caller sets onDone before opening; it receives the cleaned name on
 * confirm() and is not called on cancel().
 */
#include "content/editor/NameEntry.h"

#include "content/front/FrontLook.h"
#include "content/tracks/TrackFile.h"
#include "content/ui/UiBuilder.h"
#include "platform/input/Input.h"

SD_REGISTER(NameEntry)

namespace content {

NameEntry& nameEntryPanel(sd::Scene& s, sd::GameObject& parent) {
    sd::GameObject& naming = ui::panel(s, parent, "NameEntry", sd::Color(0, 0, 0, 0.7f), false);
    ui::card(s, naming, "Card", {0, 0}, {900, 420}, ui::kCardColor);
    ui::label(s, naming, "Caption", {0, 130}, {800, 60}, "Type the track's name", 40,
              front::kSubtle);
    auto& entry = naming.addComponent<NameEntry>();
    entry.label = sd::Ref<sd::Text>(&ui::label(s, naming, "Name", {0, 30}, {800, 90}, "", 56));
    ui::button(s, naming, "OK", {140, -120}, {220, 90}, "OK", &entry, "confirm", ui::kGo);
    ui::goesBack(ui::button(s, naming, "Cancel", {-140, -120}, {220, 90}, "Cancel", &entry,
                            "cancel", ui::kQuiet));
    return entry;
}

}  // namespace content

void NameEntry::open(const std::string& n) {
    name = n;
    gameObject().setActive(true);
    show();
}

// The trailing underscore is a cursor on the label only; it is not part of name.
void NameEntry::show() {
    if (sd::Text* t = label.get()) t->text = name + "_";
}

// The panel is hidden before the callback runs, so a callback that opens it again is not undone.
// The raw text in name is left as typed; only the cleaned copy is passed on.
void NameEntry::confirm() {
    const std::string kept = tracks::cleanName(name);
    gameObject().setActive(false);
    if (onDone) onDone(kept);
}

void NameEntry::cancel() { gameObject().setActive(false); }

void NameEntry::typeName(std::string text) {
    name = std::move(text);
    show();
}

void NameEntry::update() {
    auto& input = engine().service<sd::Input>();
    const bool shift = input.getKey(sd::Key::LeftShift) || input.getKey(sd::Key::RightShift);
    // Relies on the letter keys having consecutive codes: D is 3 after A, giving 'd', or 'D' with
    // shift. The length is tested for each key, so several keys pressed in one frame cannot pass
    // the limit.
    for (int k = static_cast<int>(sd::Key::A); k <= static_cast<int>(sd::Key::Z); ++k)
        if (input.getKeyDown(static_cast<sd::Key>(k)) && name.size() < tracks::kMaxNameBytes)
            name += static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(sd::Key::A)));
    for (int k = static_cast<int>(sd::Key::Alpha0); k <= static_cast<int>(sd::Key::Alpha9); ++k)
        if (input.getKeyDown(static_cast<sd::Key>(k)) && name.size() < tracks::kMaxNameBytes)
            name += static_cast<char>('0' + (k - static_cast<int>(sd::Key::Alpha0)));
    if (input.getKeyDown(sd::Key::Space) && name.size() < tracks::kMaxNameBytes) name += ' ';
    if (input.getKeyDown(sd::Key::Backspace) && !name.empty()) name.pop_back();
    show();
    // Comes after the editing keys, so a letter pressed in the same frame as Return is still part
    // of the name.
    if (input.getKeyDown(sd::Key::Return))
        confirm();
    else if (input.getKeyDown(sd::Key::Escape))
        cancel();
}
