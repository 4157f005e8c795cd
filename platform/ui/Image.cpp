#include "platform/ui/Image.h"

#include <array>
#include <cmath>

namespace sd {

std::span<const std::string_view> enumNames(ImageType) {
    static constexpr std::array<std::string_view, 4> names{"Simple", "Sliced", "Tiled", "Filled"};
    return names;
}

std::span<const std::string_view> enumNames(FillMethod) {
    static constexpr std::array<std::string_view, 5> names{"Horizontal", "Vertical", "Radial90",
                                                           "Radial180", "Radial360"};
    return names;
}

void Image::setFillAmount(float v) {
    // A fill computed from a bad ratio must not poison later arithmetic on the bar.
    fillAmount_ = std::isnan(v) ? 0.0f : clamp01(v);
}

SD_REGISTER(Image)

}  // namespace sd
