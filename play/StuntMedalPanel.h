#pragma once
// The medal part of a stunt level's panels: the level's targets, a time line and the medal,
// with a medal icon tinted by it (hidden while there is none). The intro and the level list
// show the saved best and medal; the level-complete panel shows the run's time and what it won.
// Every label and the icon are optional.
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/StuntMedals.h"

class StuntMedalPanel : public sd::Behaviour {
    SD_COMPONENT(StuntMedalPanel, sd::Behaviour)
  public:
    // The level shown from the saved game each time the panel is enabled; -1: filled by the
    // caller instead (the level-complete panel).
    int level = -1;
    sd::Ref<sd::Text> targets;  // "Author 28.10 s\nGold 31.00 s\n..."
    sd::Ref<sd::Text> time;     // "Best 30.00 s", or "Time 31.42 s" over the best
    sd::Ref<sd::Text> medal;    // "Gold medal" ...
    sd::Ref<sd::Image> medalIcon;

    void onEnable() override;

    // The saved best of stunt level LEVEL (0-based).
    void showSaved(int level);
    // A finish of stunt level LEVEL just kept.
    void showFinish(int level, const tk::StuntFinish& finish);
    // The same for the record ID (a built-in level's or a player's track's).
    void showSaved(const tk::StuntRecordId& id);
    void showFinish(const tk::StuntRecordId& id, const tk::StuntFinish& finish);

    static sd::Color medalColor(tk::Medal medal);

    static void describe(sd::Describe<StuntMedalPanel>& d);

  private:
    void showTargets(const tk::StuntRecordId& id);
    void showMedal(tk::Medal medal, const char* none);
};
