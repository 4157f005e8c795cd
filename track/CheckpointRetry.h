#pragma once
// "Retry from the checkpoint" on the classic failed panel: once the car has passed a checkpoint
// (GameManager.checkPoint), a fall need not cost the whole level. The button shows only when
// there is a checkpoint to go back to; pressing it puts the car at rest on the road at the
// checkpoint, facing on, and brings the driving interface back.
#include "platform/core/Engine.h"

class CheckpointRetry : public sd::Behaviour {
    SD_COMPONENT(CheckpointRetry, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> retryButton;

    void onEnable() override;
    void Retry();

    static void describe(sd::Describe<CheckpointRetry>& d) {
        d.field("retryButton", &CheckpointRetry::retryButton).op("Retry", &CheckpointRetry::Retry);
    }
};
