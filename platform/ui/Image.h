#pragma once
// A sprite by name, plain or partly filled (progress bars, gauges). The fill amount is kept
// in 0..1: writes are clamped, and a value stored by other means reads clamped.
#include <span>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace sd {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
std::span<const std::string_view> enumNames(ImageType);
std::span<const std::string_view> enumNames(FillMethod);

class Image : public Graphic {
    SD_COMPONENT(Image, Graphic)
  public:
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where filling starts: for Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top.
    int fillOrigin = 0;

    float fillAmount() const { return clamp01(fillAmount_); }
    void setFillAmount(float v);

    static void describe(Describe<Image>& d) {
        d.field("sprite", &Image::sprite)
            .field("type", &Image::imageType)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount_)
            .op("SetFillAmount", &Image::setFillAmount);
    }

  private:
    float fillAmount_ = 1;
};

}  // namespace sd
