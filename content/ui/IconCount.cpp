/*
 * Estimates a count's width from fixed character advances and, in each late update, moves the icon
 * and the label so that together they stay centred about centreX.
 */
#include "content/ui/IconCount.h"

namespace content::ui {

SD_REGISTER(IconCount)

float IconCount::textWidth(std::string_view text, float px) {
    float em = 0;
    // Goes byte by byte, so a multi-byte UTF-8 character adds 0.6 em for each of its bytes.
    for (char c : text) {
        if (c >= '0' && c <= '9')
            em += 0.636f;
        else if (c == ' ' || c == ',' || c == '.')
            em += 0.318f;
        else if (c == '+')
            em += 0.838f;
        else if (c == '-')
            em += 0.361f;
        else
            em += 0.6f;
    }
    return em * px;
}

void IconCount::layOut() {
    sd::RectTransform* iconRt = icon.get();
    auto* label = getComponent<sd::Text>();
    auto* labelRt = getComponent<sd::RectTransform>();
    if (!iconRt || !label || !labelRt) return;
    const float iconWidth = iconRt->sizeDelta.x;
    const float textW = textWidth(label->text, static_cast<float>(label->fontSize));
    // For "150" at 64 px the text is about 122 wide; with a 60 px icon, a gap of 16 and centreX 0,
    // left is -99, the icon's centre -69 and the text's start -23.
    const float left = centreX - (iconWidth + gap + textW) / 2;
    iconRt->anchoredPosition.x = left + iconWidth / 2;
    // The label's text starts at its rectangle's left edge.
    labelRt->anchoredPosition.x = left + iconWidth + gap + labelRt->sizeDelta.x / 2;
}

}  // namespace content::ui
