#pragma once
// The consent question of the front end: asks once whether the player agrees
// to personalised advertising and stores the answer ("showConsent",
// "setConsent"). While the question is open the game's scaled time stands
// still. The ad layer reads the answer when it starts, so it takes effect
// from the next launch.

#include <string>

#include "engine/core/component.h"

class ConsentScript : public engine::Component {
    ENGINE_COMPONENT(ConsentScript)
public:
    // The privacy policy's web address (a setting).
    std::string PrivacyPolicy;
    // The dialog with the answers.
    engine::Handle<engine::Object> dialog;

    // The question is still to be answered ("showConsent" is 0).
    static bool showConsent();
    // The player agreed ("setConsent" is not 0).
    static bool getuserconsent();

    void ShowConsentDialog();
    void Yes();
    void No();
    // Not now: refused for this run, asked again next time.
    void Decline();
    void openPrivacyPolicy();

private:
    void on_start() override;
    void on_application_quit() override;
};
