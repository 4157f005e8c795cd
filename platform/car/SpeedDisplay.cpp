#include "platform/car/SpeedDisplay.h"

#include <cmath>
#include <string>

#include "platform/base/ToInt.h"
#include "platform/car/CarComponents.h"
#include "platform/ui/Text.h"

namespace sd {

SD_REGISTER(SpeedDisplay)

void SpeedDisplay::update() {
    Text* label = label_.get();
    if (!label || &label->gameObject() != &gameObject()) {  // a copy finds its own
        label = getComponent<Text>();
        if (!label) return;
        label_ = Ref<Text>(label);
    }
    CarController* car = CarController::current();
    int kmh = car ? toInt(std::abs(car->speedKmh())) : 0;
    // Formatted only when the number changes: most frames it does not.
    if (kmh == shown_ && label->text == written_) return;
    shown_ = kmh;
    written_ = std::to_string(kmh);
    label->text = written_;
}

}  // namespace sd
