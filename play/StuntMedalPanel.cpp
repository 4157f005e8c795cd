/*
 * Fills the medal labels and icon from a record id, by two paths: the saved record read from the
 * preferences, or a finish the caller has already recorded. The overloads taking a level number
 * turn it into a record id first, so built-in levels and player tracks share the same code.
 * Nothing here writes to the saved game.
 */
#include "play/StuntMedalPanel.h"

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"

SD_REGISTER(StuntMedalPanel)

void StuntMedalPanel::describe(sd::Describe<StuntMedalPanel>& d) {
    d.field("level", &StuntMedalPanel::level)
        .field("targets", &StuntMedalPanel::targets)
        .field("time", &StuntMedalPanel::time)
        .field("medal", &StuntMedalPanel::medal)
        .field("medalIcon", &StuntMedalPanel::medalIcon);
}

sd::Color StuntMedalPanel::medalColor(tk::Medal m) {
    switch (m) {
        case tk::Medal::Author:
            return {0.35f, 0.95f, 0.75f, 1};
        case tk::Medal::Gold:
            return {1.0f, 0.8f, 0.2f, 1};
        case tk::Medal::Silver:
            return {0.82f, 0.86f, 0.92f, 1};
        case tk::Medal::Bronze:
            return {0.85f, 0.52f, 0.28f, 1};
        case tk::Medal::None:
            break;
    }
    return sd::Color::clear();
}

void StuntMedalPanel::onEnable() {
    if (level >= 0) showSaved(level);
}

void StuntMedalPanel::showTargets(const tk::StuntRecordId& id) {
    // A record without targets blanks the label, so no text of an earlier record stays.
    tk::setLabel(targets, id.times ? tk::describeTargets(*id.times) : "");
}

void StuntMedalPanel::showMedal(tk::Medal m, const char* none) {
    tk::setLabel(medal, m == tk::Medal::None ? none : sd::cat(tk::medalName(m), " medal"));
    if (sd::Image* icon = medalIcon.get()) {
        icon->gameObject().setActive(m != tk::Medal::None);
        icon->color = medalColor(m);
    }
}

void StuntMedalPanel::showSaved(int lvl) { showSaved(tk::stuntRecordId(lvl)); }

void StuntMedalPanel::showFinish(int lvl, const tk::StuntFinish& f) { showFinish(tk::stuntRecordId(lvl), f); }

void StuntMedalPanel::showSaved(const tk::StuntRecordId& id) {
    showTargets(id);
    const tk::StuntRecord r = tk::readStuntRecord(engine().prefs(), id);
    tk::setLabel(time, r.bestMs > 0 ? "Best " + tk::formatRunTime(r.bestMs) : "");
    showMedal(r.medal, "No medal yet");
}

void StuntMedalPanel::showFinish(const tk::StuntRecordId& id, const tk::StuntFinish& f) {
    showTargets(id);
    // The best is added only when this run did not beat it: 31420 ms against a kept 30000 gives
    // "Time 31.42 s" over "Best 30.00 s".
    tk::setLabel(time,
                 sd::cat("Time ", tk::formatRunTime(f.ms),
                         f.newBest ? "" : sd::cat("\nBest ", tk::formatRunTime(f.record.bestMs))));
    // Shows what this run earned, not the kept medal: a bronze run after a saved gold reads
    // "Bronze medal".
    showMedal(f.won, "No medal");
}
