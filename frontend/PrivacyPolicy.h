#pragma once
// The privacy panel over the menu content `Game`: continue records the consent, passes it to
// the secondary ad network and reveals the menu; quit closes the game; the policy button
// opens the policy document. Once the player has agreed, the panel continues by itself at
// start (and passes the consent again), so it never stops a later launch.
#include <string>

#include "platform/core/Engine.h"

class PrivacyPolicy : public sd::Behaviour {
    SD_COMPONENT(PrivacyPolicy, sd::Behaviour)
  public:
    // The publisher's policy document (a setting of the build).
    std::string PrivacyPolicyLink = "https://stuntdrive.example.org/privacy-policy";
    sd::Ref<sd::GameObject> Game;

    void start() override;
    void OnClickContinueButton();
    void OnClickQuitButton();
    void OnClickPrivayButton();

    static void describe(sd::Describe<PrivacyPolicy>& d) {
        d.field("PrivacyPolicyLink", &PrivacyPolicy::PrivacyPolicyLink)
            .field("Game", &PrivacyPolicy::Game)
            .op("OnClickContinueButton", &PrivacyPolicy::OnClickContinueButton)
            .op("OnClickQuitButton", &PrivacyPolicy::OnClickQuitButton)
            .op("OnClickPrivayButton", &PrivacyPolicy::OnClickPrivayButton);
    }
};
