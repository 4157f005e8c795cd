#include "ads/NativeAd.h"

SD_REGISTER(NativeAd)

void NativeAd::start() {
    // The live mediator is the one kept across scenes; a copy found in this scene is the
    // fallback while none has started yet.
    AdCalls* ads = AdCalls::instance.get();
    if (!ads) ads = engine().findObjectOfType<AdCalls>();
    _ads = sd::Ref<AdCalls>(ads);
    if (!ads) return;
    ads->RawImg = sd::Ref<sd::GameObject>(&gameObject());
    ads->RequestNativeAd();
}
