/*
 * Types a text into a label by moving characters from CharText to Complete_Text, one per pause.
 */
#include "police/Dialough.h"

SD_REGISTER(Dialough)

void Dialough::ShowDlgBar(std::string text) {
    CharText.assign(text.begin(), text.end());
    Complete_Text.clear();
    if (sd::Text* label = DlgBar_Text.get()) {
        label->text.clear();
        label->setEnabled(true);
    }
    // Both sequences would write to the same buffers, so the old one has to stop first.
    if (typing_.value) stopSequence(typing_);
    typing_ = startSequence(typeText());
}

sd::Sequence Dialough::typeText() {
    for (size_t i = 0; i <= CharText.size(); ++i) {
        if (i < CharText.size()) {
            Complete_Text.push_back(CharText[i]);
            if (sd::Text* label = DlgBar_Text.get()) label->text = Complete_Text;
        }
        // Also runs once past the last character.
        co_await sd::WaitSeconds{TimePause};
    }
    typing_ = {};
}
