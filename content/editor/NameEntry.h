#pragma once
// Typing a track's name with the keyboard: while its panel is shown, letters (capitals with
// shift), digits, space and backspace edit the name on LABEL, Return or "OK" keeps it and
// Escape or "Cancel" drops it. ONDONE gets the kept name.
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class NameEntry : public sd::Behaviour {
    SD_COMPONENT(NameEntry, sd::Behaviour)
  public:
    sd::Ref<sd::Text> label;
    std::string name;
    std::function<void(const std::string&)> onDone;

    // Shows the panel with NAME to edit.
    void open(const std::string& name);
    void confirm();
    void cancel();
    // The runner's way to type: replaces the name being edited.
    void typeName(std::string text);

    void update() override;

    static void describe(sd::Describe<NameEntry>& d) {
        d.field("name", &NameEntry::name)
            .field("label", &NameEntry::label)
            .op("confirm", &NameEntry::confirm)
            .op("cancel", &NameEntry::cancel)
            .op("typeName", &NameEntry::typeName);
    }

  private:
    void show();
};

namespace content {
// The hidden panel "NameEntry" on PARENT: a card with the name being typed, OK and Cancel.
NameEntry& nameEntryPanel(sd::Scene& s, sd::GameObject& parent);
}  // namespace content
