#pragma once
// The one to three stars of a completed mission: a star for the completion
// and one more for each of an accurate hand (kills per shot), a quick finish
// (time left when the last target fell) and head shots, three at most. The
// completion panel shows them with what earned them, and the progress store
// keeps the best of each level.

#include "engine/core/component.h"
#include "game/progress/Campaign.h"

namespace engine {
class Text;
}

// What a completed mission's stars are counted from.
struct MissionScore {
    int kills = 0;
    int shots = 0;
    int headShotKills = 0;
    // Seconds left on the clock when the kill target was reached.
    float timeLeft = 0.0f;
    // The mission's time limit.
    float timeGiven = 0.0f;
};

class MissionStars : public engine::Component {
    ENGINE_COMPONENT(MissionStars)
public:
    // Kills per shot that earn the accuracy star.
    float accuracyForStar = 0.75f;
    // Share of the time limit still left that earns the time star.
    float timeLeftForStar = 0.5f;
    // Share of the kills made by head shots that earns the head-shot star.
    float headShotsForStar = 0.5f;

    engine::Handle<engine::Text> _t_Stars;
    engine::Handle<engine::Text> _t_Accuracy;
    engine::Handle<engine::Text> _t_TimeLeft;
    engine::Handle<engine::Text> _t_HeadShots;
    engine::Handle<engine::Text> _t_BestStars;

    bool EarnsAccuracyStar(const MissionScore& score) const;
    bool EarnsTimeStar(const MissionScore& score) const;
    bool EarnsHeadShotStar(const MissionScore& score) const;
    // 1 ... 3.
    int StarsFor(const MissionScore& score) const;
    // Fills in the completion panel and keeps the level's best (under its
    // campaign's keys); returns the stars earned.
    int ShowAndKeep(int level, const MissionScore& score, campaign of = campaign::valley);

private:
    void check_wiring(engine::Wiring& wiring) const override;
};
