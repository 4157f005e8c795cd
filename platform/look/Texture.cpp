/*
 * Validates and stores an RGBA8 image, builds single-colour ones and reads pixels back as floats.
 * The constructor is the only gate: solid() passes through it too, and pixel() relies on its size
 * checks.
 */
#include "platform/look/Texture.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Log.h"

namespace sd {

Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name)
    : width_(width), height_(height), pixels_(std::move(pixels)), name_(std::move(name)) {
    // Sides are checked before the multiplication, where a negative one would wrap when cast to
    // size_t.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument(
            cat("Texture '", name_, "': size ", width, "x", height, " is outside 1..", kMaxSide));
    size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (pixels_.size() != need)
        throw std::invalid_argument(cat("Texture '", name_, "': ", width, "x", height, " needs ",
                                        need, " bytes of RGBA, got ", pixels_.size()));
}

std::shared_ptr<const Texture> Texture::solid(int width, int height, Color c, std::string name) {
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5, then 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    // Negative sides count as 0 here, so the constructor reports them instead of the allocation
    // failing.
    std::vector<std::uint8_t> px(static_cast<size_t>(std::max(width, 0)) *
                                 static_cast<size_t>(std::max(height, 0)) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = byte(c.r);
        px[i + 1] = byte(c.g);
        px[i + 2] = byte(c.b);
        px[i + 3] = byte(c.a);
    }
    return std::make_shared<const Texture>(width, height, std::move(px), std::move(name));
}

Color Texture::pixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // In an image 4 wide, pixel (1, 2) starts at byte (2 × 4 + 1) × 4 = 36.
    const std::uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace sd
