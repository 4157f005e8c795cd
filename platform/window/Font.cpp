/*
 * Loads a font through FreeType, caches its rendered glyphs by pixel size and character, and lays
 * out text with them. Layout decodes UTF-8, wraps it into lines and places each glyph on a
 * baseline, with y pointing up. Measuring and fit checks run that same layout, so they agree with
 * what is placed. The layout functions also accept a null font and then use fixed proportions of
 * the pixel size.
 */
#include "platform/window/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace sd::gfx {

struct Font::Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    // The face goes before the library it was opened from. The null checks cover a load that
    // failed halfway.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    void setSize(int px) {
        // FreeType keeps one current size per face, so it is changed only when a different one is
        // asked for.
        if (px != size) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
            size = px;
        }
    }
};

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->lib) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    if (FT_New_Face(face->lib, file.c_str(), 0, &face->face) != 0) {
        error =
            "the font \"" + file.string() + "\" cannot be read (is fonts-dejavu-core installed?)";
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->face_ = std::move(face);
    return f;
}

// Defined here, where Face is a complete type, because destroying the owned Face needs its full
// definition.
Font::~Font() = default;

// Returns the cached glyph, rendering it on first use. Use the reference before asking for another
// glyph, since a later call may empty the cache.
const GlyphBitmap& Font::glyph(char32_t cp, int px) {
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(px, cp);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A window resized through many sizes would keep every size's glyphs: start over instead.
    if (cache_.size() >= 8192) cache_.clear();
    face_->setSize(px);
    GlyphBitmap g;
    FT_Face f = face_->face;
    if (FT_Load_Char(f, static_cast<FT_ULong>(cp), FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.left = f->glyph->bitmap_left;
        g.top = f->glyph->bitmap_top;
        // FreeType gives advances in 64ths of a pixel, so 640 means 10 pixels.
        g.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
        g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
        for (int y = 0; y < g.height; ++y) {
            // Rows are pitch bytes apart, which can be more than the width; copying row by row
            // leaves the padding out.
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            std::copy_n(row, g.width,
                        g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width));
        }
    } else {
        // A character that fails to load is cached as an empty bitmap with a rough width, so the
        // text keeps its spacing and the load is not tried again.
        g.advance = static_cast<float>(px) * 0.6f;
    }
    return cache_.emplace(key, std::move(g)).first->second;
}

float Font::ascender(int px) {
    // The metrics read below belong to the face's current size, so it has to be set first.
    face_->setSize(std::clamp(px, 1, 512));
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

float Font::lineHeight(int px) {
    face_->setSize(std::clamp(px, 1, 512));
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so decoding picks up again at the next good lead byte.
            // Text cut off after E2 82 gives two replacement characters.
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the
            // euro sign.
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok || cp > 0x10ffff) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

TextLayout layoutText(Font* font, std::string_view text, float fontPixels, Rect rect,
                      TextAnchor alignment) {
    TextLayout out;
    int px = std::clamp(static_cast<int>(std::lround(fontPixels)), 1, 512);
    out.pixelSize = px;
    std::u32string chars = decodeUtf8(text);
    auto advance = [&](char32_t c) {
        return font ? font->glyph(c, px).advance : static_cast<float>(px) * 0.6f;
    };
    const float lineH = font ? font->lineHeight(px) : static_cast<float>(px) * 1.17f;
    const float ascent = font ? font->ascender(px) : static_cast<float>(px) * 0.93f;

    // Break into lines: at "\n", and before a word that would pass the right edge.
    struct Line {
        std::u32string text;
        float width = 0;
    };
    // Starting with one line means that empty text still counts as one line high.
    std::vector<Line> lines(1);
    const float maxW = std::max(rect.width, 1.0f);
    size_t i = 0;
    while (i < chars.size()) {
        if (chars[i] == U'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // A word with the spaces after it.
        size_t j = i;
        while (j < chars.size() && chars[j] != U' ' && chars[j] != U'\n') ++j;
        size_t k = j;
        while (k < chars.size() && chars[k] == U' ') ++k;
        float wordW = 0;
        for (size_t n = i; n < j; ++n) wordW += advance(chars[n]);
        Line& cur = lines.back();
        // Only the word is measured, so its trailing spaces may hang over the edge. With no font
        // at 10 pixels a character is 6 wide: in a width of 30, "ab cd" comes to 30 and stays on
        // one line, while "ab cde" comes to 36 and wraps. A word wider than the rectangle gets a
        // line to itself and is not split.
        if (!cur.text.empty() && cur.width + wordW > maxW + 0.5f) lines.emplace_back();
        // Fetched again because emplace_back may have moved the lines in memory.
        Line& ln = lines.back();
        for (size_t n = i; n < k; ++n) {
            ln.text.push_back(chars[n]);
            ln.width += advance(chars[n]);
        }
        i = k;
    }
    // Trailing spaces do not count for alignment.
    for (Line& ln : lines)
        while (!ln.text.empty() && ln.text.back() == U' ') {
            ln.width -= advance(ln.text.back());
            ln.text.pop_back();
        }
    out.lines = static_cast<int>(lines.size());

    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
    const float blockH = lineH * static_cast<float>(lines.size());
    // The middle row centres the block: height 100 and block 40 put the top at 70, leaving 30 on
    // both sides. Text taller than the rectangle sticks out.
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.y + (rect.height + blockH) * 0.5f
                           : rect.y + blockH;
    float baseline = top - ascent;
    for (const Line& ln : lines) {
        float x = col == 0   ? rect.x
                  : col == 1 ? rect.x + (rect.width - ln.width) * 0.5f
                             : rect.xMax() - ln.width;
        for (char32_t c : ln.text) {
            // Spaces move the pen but produce no glyph.
            if (c != U' ') out.glyphs.push_back({c, x, baseline});
            x += advance(c);
        }
        baseline -= lineH;
    }
    return out;
}

TextExtent measureText(Font* font, std::string_view text, float fontPixels, float maxWidth) {
    TextExtent e;
    // Upper-left alignment at x 0 makes a glyph's right edge the width itself, and the zero height
    // has no effect on wrapping.
    TextLayout lay = layoutText(font, text, fontPixels, Rect{0, 0, maxWidth, 0}, TextAnchor::UpperLeft);
    e.lines = lay.lines;
    const float px = static_cast<float>(lay.pixelSize);
    e.height = static_cast<float>(lay.lines) * (font ? font->lineHeight(lay.pixelSize) : px * 1.17f);
    for (const PlacedGlyph& g : lay.glyphs) {
        float adv = font ? font->glyph(g.codepoint, lay.pixelSize).advance : px * 0.6f;
        e.width = std::max(e.width, g.x + adv);
    }
    return e;
}

bool textFits(Font* font, std::string_view text, float fontPixels, Vec2 size) {
    // Empty text fits any box, although measureText would give it the height of one line.
    if (text.empty()) return true;
    TextExtent e = measureText(font, text, fontPixels, size.x);
    // The half pixel matches the slack used in wrapping, so a line accepted there is not refused
    // here. A single word that is too long fails on width.
    return e.width <= size.x + 0.5f && e.height <= size.y + 0.5f;
}

}  // namespace sd::gfx
