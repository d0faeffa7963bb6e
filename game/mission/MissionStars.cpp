/*
 * Turns a finished mission's score into one to three stars, shows them beside the figures behind
 * them, and raises the level's stored best when it is beaten. ShowAndKeep drives it: StarsFor
 * counts the stars from the three Earns tests, and the same tests then colour each line, so a gold
 * line and its star follow one rule. The score comes in with the call and is not kept here.
 */
#include "game/mission/MissionStars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/wiring.h"
#include "engine/ui/text.h"
#include "game/progress/playerUtilityStore.h"

namespace {

constexpr int most_stars = 3;
const engine::Color earned{1.0f, 0.84f, 0.25f, 1.0f};
const engine::Color missed{0.7f, 0.7f, 0.7f, 1.0f};

std::string star_row(int stars) {
    std::string row;
    for (int i = 0; i < most_stars; ++i) {
        if (i > 0) row += " ";
        row += i < stars ? "\u2605" : "\u2606";
    }
    return row;
}

std::string minutes_and_seconds(float seconds) {
    // Rounds before splitting, so 59.6 becomes 60 and reads "01 : 00" rather than sixty seconds; a
    // negative time reads as zero.
    const long whole = std::lround(std::max(0.0f, seconds));
    char out[48];
    std::snprintf(out, sizeof out, "%02ld : %02ld", whole / 60, whole % 60);
    return out;
}

void show(const engine::Handle<engine::Text>& line, std::string text, bool star) {
    if (!line) return;
    line->text = std::move(text);
    line->color = star ? earned : missed;
}

}  // namespace

bool MissionStars::EarnsAccuracyStar(const MissionScore& score) const {
    // Without the shots test, no kills from no shots would pass as 0 >= 0. At 0.75, three kills in
    // four shots earn the star and three in five don't.
    return score.shots > 0 && static_cast<float>(score.kills) >= accuracyForStar * static_cast<float>(score.shots);
}

bool MissionStars::EarnsTimeStar(const MissionScore& score) const {
    return score.timeGiven > 0.0f && score.timeLeft >= timeLeftForStar * score.timeGiven;
}

bool MissionStars::EarnsHeadShotStar(const MissionScore& score) const {
    return score.kills > 0 &&
           static_cast<float>(score.headShotKills) >= headShotsForStar * static_cast<float>(score.kills);
}

int MissionStars::StarsFor(const MissionScore& score) const {
    const int bonuses = (EarnsAccuracyStar(score) ? 1 : 0) + (EarnsTimeStar(score) ? 1 : 0) +
                        (EarnsHeadShotStar(score) ? 1 : 0);
    // All three bonuses would give 4; the cap makes two of them enough for the full row.
    return std::min(most_stars, 1 + bonuses);
}

int MissionStars::ShowAndKeep(int level, const MissionScore& score, campaign of) {
    const int stars = StarsFor(score);
    const int kept = playerUtilityStore::GetBestStarsOfLevel(of, level);
    if (stars > kept) playerUtilityStore::SetBestStarsOfLevel(of, level, stars);
    const int best = std::max(stars, kept);

    if (_t_Stars) _t_Stars->text = star_row(stars);
    // The figure is rounded but the star is judged on the raw ratio: 38 kills in 51 shots read 75%
    // and miss it.
    const int accuracy = score.shots > 0 ? static_cast<int>(std::lround(100.0 * score.kills / score.shots)) : 0;
    show(_t_Accuracy, "ACCURACY " + std::to_string(accuracy) + "%", EarnsAccuracyStar(score));
    show(_t_TimeLeft, "TIME LEFT " + minutes_and_seconds(score.timeLeft), EarnsTimeStar(score));
    show(_t_HeadShots, "HEAD SHOTS " + std::to_string(score.headShotKills) + " / " + std::to_string(score.kills),
         EarnsHeadShotStar(score));
    if (_t_BestStars) _t_BestStars->text = "BEST " + star_row(best);
    return stars;
}

void MissionStars::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_t_Stars", _t_Stars);
    wiring.required("_t_Accuracy", _t_Accuracy);
    wiring.required("_t_TimeLeft", _t_TimeLeft);
    wiring.required("_t_HeadShots", _t_HeadShots);
    wiring.required("_t_BestStars", _t_BestStars);
}
