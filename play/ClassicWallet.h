#pragma once
// The classic family's wallet "Cash" as the classic screens read it. A tampered store can hold
// a negative balance; it reads as 0 (with a warning) so no screen shows or spends a debt, and
// the stored value is left for the next payment or purchase to overwrite.
#include <string_view>

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace classic {

inline int readCash(const sd::PreferenceStore& prefs, std::string_view reader) {
    const int cash = prefs.getInt("Cash");
    if (cash >= 0) return cash;
    sd::logWarning(sd::cat(reader, ": the stored \"Cash\" is negative (", cash, "); read as 0"));
    return 0;
}

}  // namespace classic
