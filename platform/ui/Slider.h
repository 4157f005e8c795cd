#pragma once
// A value between minValue and maxValue (whole numbers if asked), set by code, by the runner
// or by the pointer along the slider's width. Every change raises onValueChanged with the new
// value. The fill and handle rectangles follow the value.
#include "platform/ui/CallbackList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace sd {

class Slider : public Selectable {
    SD_COMPONENT(Slider, Selectable)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    CallbackListOf<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return clampValue(value_); }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Moves the value to where the pointer is (screen pixels) along the slider's width; the
    // UISystem calls it when a pointer goes down on the slider and while it drags.
    void setFromScreenPoint(Vec2 p);

    static void describe(Describe<Slider>& d) {
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value_)
            .field("onValueChanged", &Slider::onValueChanged)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .op("SetValue", &Slider::setValue);
    }

  protected:
    void onEnable() override { updateVisuals(); }

  private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    float value_ = 0;
};

}  // namespace sd
