#include "game/frontend/StarsPanel.h"

#include "engine/ui/image.h"
#include "game/ads/AnalyticsEvents.h"

void StarsPanel::starClicked(int starsno) {
    for (int i = static_cast<int>(totalStars.size()) - 1; i > starsno && i >= 0; --i)
        totalStars[static_cast<std::size_t>(i)]->sprite = starEmptyImage;
    start_routine("ShowFeedback", ShowFeedback(starsno));
}

engine::Routine StarsPanel::ShowFeedback(int starsno) {
    co_await engine::wait_seconds(0.5);
    (starsno >= 3 ? feedBack : valuableFeedBack)->set_active(true);
    // Hiding the prompt ends this routine at its next wait; the rest of this step still runs.
    if (engine::Object* prompt = object().parent()) prompt->set_active(false);
    analytics_events::rated_stars(starsno + 1);
}
