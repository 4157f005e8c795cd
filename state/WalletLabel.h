#pragma once
// Shared by the wallet label components: writing a balance into a label.
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

// Shows VALUE as a plain decimal integer in LABEL. A label left unset in the scene is reported
// once per component (WARNED) and skipped.
inline void showBalance(const sd::Ref<sd::Text>& label, int value, const sd::Component& owner,
                        std::string_view field, bool& warned) {
    if (sd::Text* text = label.get()) {
        text->text = std::to_string(value);
        return;
    }
    if (warned) return;
    warned = true;
    sd::logWarning(sd::cat(owner.type().name, " on \"", owner.gameObject().path(), "\": ", field,
                           " is not set; the balance is not shown"));
}
