#pragma once
// The quality table: six levels, 0 "Very Low" to 5 "Ultra", and the one in use. Each level
// tells the window what it may spend: shadows and their reach and map size, the fraction of
// the window's resolution drawn, multisampling, screen effects (the boost's chromatic
// aberration), how far props are drawn, how small an object may get before it is left
// out, and whether surfaces and the sky show their generated detail. Each step down removes
// cost.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace sd {

struct QualityLevel {
    std::string_view name;
    bool shadows = false;
    float shadowDistance = 0;  // units from the camera
    int shadowResolution = 0;  // shadow map side in pixels
    float resolutionScale = 1;
    int antiAliasing = 0;  // samples per pixel, 0 = off
    bool effects = false;  // post-processing effects
    // Small props (up to 2 m across the bounding sphere's radius) are not drawn further than
    // this, middle-sized objects (up to 8 m) not further than twice this; 0: as far as the
    // camera sees. Large objects (roads, buildings, hills) always are.
    float propDistance = 0;
    // An object whose bounding sphere would be drawn smaller than this radius in pixels is
    // left out, so small props go first and the buildings last.
    float detailPixels = 1;
    // Surfaces show their generated patterns and finishes, and the sky its clouds and stars;
    // without, plain colours and the sky's gradient.
    bool surfaceDetail = true;
};

class QualitySettings {
  public:
    static constexpr int kLevelCount = 6;
    static constexpr int kDefaultLevel = 3;

    explicit QualitySettings(Engine&) {}

    int qualityLevel() const { return level_; }
    // Levels outside 0..5 are clamped to the nearest with a warning.
    void setQualityLevel(int level);
    const QualityLevel& current() const { return table()[static_cast<size_t>(level_)]; }

    static std::span<const QualityLevel> table();
    // The level's name; "" outside 0..5.
    static std::string_view levelName(int level);

  private:
    int level_ = kDefaultLevel;
};

}  // namespace sd
