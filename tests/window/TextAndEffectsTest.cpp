// Text layout (with and without the font file), trail histories, particle bursts, PNG files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/look/ParticleSystem.h"
#include "platform/window/Effects.h"
#include "platform/window/Font.h"
#include "platform/window/Png.h"

using namespace sd;
using namespace sd::gfx;

namespace {

// A failed load is recorded here but doesn't stop the test, so the null pointer still goes back
// and each caller asserts on it before use.
std::unique_ptr<Font> dejaVu() {
    std::string err;
    auto f = Font::load(kDefaultFontPath, err);
    EXPECT_TRUE(f) << err;
    return f;
}

}  // namespace

TEST(TextLayout, WrapsWordsInsideTheRectangleAndAligns) {
    auto font = dejaVu();
    ASSERT_TRUE(font);
    Rect r{100, 100, 220, 200};
    TextLayout lay =
        layoutText(font.get(), "drive the car to the finish line", 24, r, TextAnchor::UpperLeft);
    EXPECT_GT(lay.lines, 1);
    // Y grows upwards, so the first line has the largest glyph y. The rectangle spans y 100 to
    // 300, so that y must lie above 270 and at most at 300.
    float top = -1e9f;
    for (const PlacedGlyph& g : lay.glyphs) {
        EXPECT_GE(g.x, r.x - 0.01f);
        // The right edge is the glyph's x plus its advance, measured at the pixel size the layout
        // reports and not at the 24 asked for.
        EXPECT_LE(g.x + font->glyph(g.codepoint, lay.pixelSize).advance, r.xMax() + 0.5f);
        top = std::max(top, g.y);
    }
    EXPECT_LE(top, r.yMax());
    EXPECT_GT(top, r.yMax() - 30) << "upper alignment starts at the top";

    // Centred text sits symmetrically; a word longer than the width stays on its own line.
    TextLayout c = layoutText(font.get(), "GO", 40, r, TextAnchor::MiddleCenter);
    ASSERT_EQ(c.glyphs.size(), 2u);
    float right = c.glyphs[1].x + font->glyph(U'O', c.pixelSize).advance;
    // Left margin minus right margin: centred text leaves both equal to within a pixel.
    EXPECT_NEAR((c.glyphs[0].x - r.x) - (r.xMax() - right), 0, 1.0f);
    TextLayout lng =
        layoutText(font.get(), "Supercalifragilistic", 40, {0, 0, 50, 50}, TextAnchor::UpperLeft);
    EXPECT_EQ(lng.lines, 1);
    // The empty line between the two adjacent breaks counts too: a, b, nothing, c.
    EXPECT_EQ(layoutText(font.get(), "a\nb\n\nc", 20, r, TextAnchor::UpperLeft).lines, 4);
}

TEST(TextLayout, MissingFontIsReportedAndLayoutStillWorks) {
    std::string err;
    EXPECT_EQ(Font::load("/nonexistent/font.ttf", err), nullptr);
    EXPECT_NE(err.find("/nonexistent/font.ttf"), std::string::npos);
    // With no font the layout still places glyphs: eight characters less the space leave seven.
    TextLayout lay = layoutText(nullptr, "Hi there", 20, {0, 0, 500, 50}, TextAnchor::MiddleLeft);
    EXPECT_EQ(lay.glyphs.size(), 7u) << "one box per visible character";
}

TEST(TextLayout, Utf8DecodesAndReplacesBadBytes) {
    // One, two and three byte sequences in a row.
    EXPECT_EQ(decodeUtf8("A\xc3\xa9\xe2\x82\xac"), std::u32string(U"A\u00e9\u20ac"));
    EXPECT_EQ(decodeUtf8("x\xff"
                         "y"),
              std::u32string(U"x\uFFFDy"));
    // E2 announces three bytes but only two are there, and each of them gets its own replacement
    // character.
    EXPECT_EQ(decodeUtf8("\xe2\x82"), std::u32string(U"\uFFFD\uFFFD")) << "cut short";
}

TEST(Trails, KeepRecentPointsWhileEmittingAndFadeAfter) {
    TrailHistory t;
    // Points are stamped 0 to 2.0 s and live 1 s, so after the last update none from before 1.0
    // may remain; the 1e-9 below absorbs rounding in i * 0.1.
    for (int i = 0; i <= 20; ++i) t.update({0, 0, static_cast<float>(i)}, i * 0.1, true, 1.0f);
    ASSERT_FALSE(t.points().empty());
    EXPECT_GE(t.points().front().time, 2.0 - 1.0 - 1e-9) << "older than its time is gone";
    EXPECT_EQ(t.points().back().position.z, 20.0f);
    size_t n = t.points().size();
    t.update({0, 0, 21}, 2.1, false, 1.0f);  // stopped emitting: no new point
    EXPECT_LT(t.points().size(), n + 1);
    // The newest point dates from 2.0, so at 5.0 it is long past its 1 s.
    t.update({0, 0, 22}, 5.0, false, 1.0f);
    EXPECT_TRUE(t.points().empty());
    // Standing still does not pile up points.
    for (int i = 0; i < 100; ++i) t.update({1, 1, 1}, 6 + i * 0.01, true, 5.0f);
    // The updates span 0.99 s of a 5 s lifetime, so expiry can't explain the single point: repeats
    // at one place must be skipped.
    EXPECT_EQ(t.points().size(), 1u);
}

TEST(Particles, ABurstSpreadsShrinksAndEnds) {
    Engine engine;
    auto& g = engine.emptyScene().create("Fx");
    auto& ps = g.addComponent<ParticleSystem>();
    ps.burstCount = 20;
    ps.startSpeed = 4;
    ps.startLifetime = 1;
    ps.startSize = 0.5f;
    ps.play();
    std::vector<Particle> early, late, after;
    // The engine's clock never advances in this test; the burst's age comes only from the time
    // passed in, which lets it be sampled in any order.
    burstParticles(ps, engine.time().time + 0.1, early);
    burstParticles(ps, engine.time().time + 0.8, late);
    ASSERT_EQ(early.size(), 20u);
    ASSERT_EQ(late.size(), 20u);
    EXPECT_LT(late[0].size, early[0].size);
    EXPECT_GT(distance(late[0].position, g.transform().position()),
              distance(early[0].position, g.transform().position()));
    std::vector<Particle> again;
    burstParticles(ps, engine.time().time + 0.1, again);
    EXPECT_EQ(again[3].position, early[3].position) << "the same burst looks the same every frame";
    // 1.5 s is beyond the 1 s lifetime, so no particle is left.
    burstParticles(ps, engine.time().time + 1.5, after);
    EXPECT_TRUE(after.empty());
}

TEST(Png, RoundTripsAndAFailedWriteLeavesNothing) {
    Image img;
    img.width = 3;
    img.height = 2;
    // Six pixels of four bytes, with red and green differing per pixel so that swapped pixels or
    // rows would show.
    for (int i = 0; i < 6; ++i)
        img.pixels.insert(img.pixels.end(), {uint8_t(i * 40), uint8_t(255 - i), 7, 255});
    auto dir = std::filesystem::temp_directory_path() /
               ("stuntdrive-png-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "a.png";
    // The returned optional holds an error message, so an empty one means success.
    ASSERT_FALSE(writePng(file, img).has_value());
    auto back = readPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->pixels, img.pixels);

    // The parent folder doesn't exist, and the write must fail without creating it.
    auto err = writePng(dir / "missing" / "b.png", img);
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("b.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // 23 bytes where 3 x 2 pixels need 24: refused, with no file left behind.
    Image bad = img;
    bad.pixels.pop_back();
    EXPECT_TRUE(writePng(dir / "c.png", bad).has_value());
    EXPECT_FALSE(std::filesystem::exists(dir / "c.png"));
    std::string why;
    std::filesystem::path notPng = dir / "d.png";
    {
        std::FILE* f = std::fopen(notPng.c_str(), "wb");
        std::fputs("not a png", f);
        // Closing flushes the text to disk before it is read back.
        std::fclose(f);
    }
    EXPECT_FALSE(readPng(notPng, &why));
    EXPECT_FALSE(why.empty());
    std::filesystem::remove_all(dir);
}
