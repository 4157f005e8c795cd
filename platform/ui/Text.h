/*
 * Holds a label's string, font, size and alignment on top of Graphic, and lists them in describe()
 * together with a SetText operation.
 */
#pragma once
// A text label.
#include <span>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace sd {

// Values run row by row from 0, so value / 3 is the row and value % 3 the column: LowerCenter is
// 7, row 2, column 1.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::span<const std::string_view> enumNames(TextAnchor);

class Text : public Graphic {
    SD_COMPONENT(Text, Graphic)
  public:
    // Assigned in the body because color belongs to the base class; 0.196 is about 50 of 255, an
    // opaque dark grey.
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font = "Arial";

    static void describe(Describe<Text>& d) {
        d.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("font", &Text::font)
            .op("SetText", &Text::setText);
    }
    void setText(std::string t) { text = std::move(t); }
};

}  // namespace sd
