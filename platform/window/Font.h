#pragma once
// Text for the interface: a TrueType font rasterised with FreeType, and the layout of a
// label in its rectangle (word wrap at the rectangle's width, lines aligned as the label
// asks). Without the font file the layout still works with box-shaped stand-ins, so labels
// show where their text would be.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace sd::gfx {

// DejaVu Sans from Debian's fonts-dejavu-core.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;          // pen to the bitmap's left edge and top edge (up), pixels
    float advance = 0;              // pixels
    std::vector<uint8_t> coverage;  // width × height, rows from the top
};

class Font {
  public:
    // The font at FILE; null with the reason in ERROR when it cannot be read.
    static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph of CODEPOINT at PIXELSIZE (a missing character gives the font's own
    // replacement box). Cached.
    const GlyphBitmap& glyph(char32_t codepoint, int pixelSize);
    float ascender(int pixelSize);
    float lineHeight(int pixelSize);

  private:
    Font() = default;
    struct Face;
    std::unique_ptr<Face> face_;
    std::map<std::pair<int, char32_t>, GlyphBitmap> cache_;
};

// The characters of UTF-8 text; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

struct PlacedGlyph {
    char32_t codepoint;
    float x, y;  // pen position on the baseline, pixels from the bottom-left of the screen
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int pixelSize = 0;
    int lines = 0;
};

// Lays out TEXT at FONTPIXELS in RECT (screen pixels, y up) with ALIGNMENT, wrapping words at
// the rectangle's width ("\n" breaks lines too). FONT may be null: each character then
// takes a box 0.6 × the size wide.
TextLayout layoutText(Font* font, std::string_view text, float fontPixels, Rect rect,
                      TextAnchor alignment);

// The space TEXT takes at FONTPIXELS when wrapped at MAXWIDTH: its widest line (a word longer
// than the width stays whole and sticks out), the height of its lines and their number.
struct TextExtent {
    float width = 0, height = 0;
    int lines = 0;
};
TextExtent measureText(Font* font, std::string_view text, float fontPixels, float maxWidth);

// Whether TEXT at FONTPIXELS fits a rectangle of SIZE (the same wrapping as the drawing).
bool textFits(Font* font, std::string_view text, float fontPixels, Vec2 size);

}  // namespace sd::gfx
