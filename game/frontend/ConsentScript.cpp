/*
 * Two stored flags drive the consent question: one says whether it is settled, the other holds the
 * answer. Start stops or restores scaled time to match, and sets the dialog's visibility unless
 * the hand-over flag is set. Each answer closes the dialog, stores its result and lets time run
 * again.
 */
#include "game/frontend/ConsentScript.h"

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/services/services.h"
#include "engine/time/clock.h"

namespace {
constexpr std::string_view show_consent_key = "showConsent";
constexpr std::string_view set_consent_key = "setConsent";
constexpr std::string_view coming_from_other_scene_key = "Coming_From_OtherScene";

// A key that was never stored reads as 0, so a new player is asked and counts as not having
// agreed.
int read(std::string_view key) { return engine::prefs::store().get_int(key, 0); }
void write(std::string_view key, int value) { engine::prefs::store().set_int(key, value); }
}  // namespace

bool ConsentScript::showConsent() { return read(show_consent_key) == 0; }

bool ConsentScript::getuserconsent() { return read(set_consent_key) != 0; }

void ConsentScript::on_start() {
    const bool asking = showConsent();
    // Set in both cases, so a time scale left over from an earlier scene goes back to 1 when
    // nothing is asked.
    clock().set_time_scale(asking ? 0.0f : 1.0f);
    if (read(coming_from_other_scene_key) == 0) {
        dialog->set_active(asking);
        if (!asking)
            engine::log::info(read(set_consent_key) == 1 ? "Consent Given as True" : "Consent Given as False");
        engine::log::info("Initailizing start called...");
    } else {
        // The flag works for one start only; cleared here, it lets the next start handle the
        // dialog again.
        write(coming_from_other_scene_key, 0);
    }
}

void ConsentScript::on_application_quit() {
    // A flag still pending at quit would otherwise carry over and make the next launch leave the
    // dialog alone.
    if (read(coming_from_other_scene_key) == 1) write(coming_from_other_scene_key, 0);
}

void ConsentScript::ShowConsentDialog() { dialog->set_active(true); }

void ConsentScript::Yes() {
    dialog->set_active(false);
    write(show_consent_key, 1);
    write(set_consent_key, 1);
    clock().set_time_scale(1.0f);
    engine::log::info("Consent: Yes pressed Consent Given " + std::to_string(read(set_consent_key)));
}

void ConsentScript::No() {
    dialog->set_active(false);
    write(show_consent_key, 1);
    write(set_consent_key, 0);
    engine::log::info("Consent: No pressed Consent Given " + std::to_string(read(set_consent_key)));
    clock().set_time_scale(1.0f);
}

// Unlike No, this leaves the showConsent value as it is, which is what lets the question come
// back.
void ConsentScript::Decline() {
    dialog->set_active(false);
    write(set_consent_key, 0);
    engine::log::info("Consent: Decline pressed Consent Given " + std::to_string(read(set_consent_key)));
    clock().set_time_scale(1.0f);
}

void ConsentScript::openPrivacyPolicy() {
    write(show_consent_key, 1);
    engine::browser_opener().open(PrivacyPolicy);
}
