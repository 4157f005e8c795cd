/*
 * Accepting is one handler for both the button and start, so a stored agreement follows the same
 * path as a click.
 */
#include "frontend/PrivacyPolicy.h"

#include "platform/ads/SecondaryAds.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"

SD_REGISTER(PrivacyPolicy)

void PrivacyPolicy::start() {
    if (engine().prefs().getInt("PolicyAgreed") == 1) OnClickContinueButton();
}

void PrivacyPolicy::OnClickContinueButton() {
    tk::setActive(Game, true);
    sd::ads::MetaData consent("gdpr");
    consent.set("consent", "true");
    engine().service<sd::ads::SecondaryAds>().setMetaData(consent);
    engine().prefs().setInt("PolicyAgreed", 1);
    // Comes last, as it deactivates the object this component itself sits on.
    gameObject().setActive(false);
}

void PrivacyPolicy::OnClickQuitButton() { engine().service<sd::Device>().quit(); }

void PrivacyPolicy::OnClickPrivayButton() { tk::openInBrowser(engine(), PrivacyPolicyLink); }
