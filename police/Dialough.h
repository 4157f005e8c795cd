#pragma once
// The dialogue bar that types a text one character at a time. A new text replaces one still
// being typed.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class Dialough : public sd::Behaviour {
    SD_COMPONENT(Dialough, sd::Behaviour)
  public:
    float TimePause = 0.0001f;
    sd::Ref<sd::Text> DlgBar_Text;

    void ShowDlgBar(std::string text);
    bool typing() const { return typing_.value != 0; }

    static void describe(sd::Describe<Dialough>& d) {
        d.field("TimePause", &Dialough::TimePause)
            .field("Complete_Text", &Dialough::Complete_Text)
            .field("DlgBar_Text", &Dialough::DlgBar_Text)
            .op("ShowDlgBar", &Dialough::ShowDlgBar);
    }

  private:
    sd::Sequence typeText();
    std::string Complete_Text;
    std::vector<char> CharText;
    sd::SequenceId typing_{};
};
