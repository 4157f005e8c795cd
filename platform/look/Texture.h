#pragma once
// An image: width, height and RGBA8 pixels, rows from the top. Immutable once made and shared
// by handle (TexturePtr) between materials, raw images and the window's upload cache.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sd {

class Texture {
  public:
    static constexpr int kMaxSide = 16384;

    // Throws std::invalid_argument with a message naming the texture when the sides are not
    // in 1..kMaxSide or PIXELS does not hold exactly width × height × 4 bytes.
    Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name = {});
    // A texture of one colour.
    static std::shared_ptr<const Texture> solid(int width, int height, Color c,
                                                std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    // The pixel at (x, y), coordinates clamped to the image; channels 0..1.
    Color pixel(int x, int y) const;

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::string name_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace sd
