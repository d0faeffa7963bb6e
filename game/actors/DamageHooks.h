#pragma once
// What a body's DamageManager tells the actors that react to its wounds and
// deaths. The actors implement these next to engine::Component, so that the
// damage code finds them by type without depending on them:
//   - the dinosaur (Enemy_dino) on a wounded body's own object;
//   - the level-9 suicide bomber (SucideBomberManager) when a target dies.

#include <cstdint>

// A wounded animal's reaction; `mode` is one of the dinosaur's animation
// types as a number: 5 (Attack1) charges the player, 3 (Run) runs away.
class AnimalAlertHook {
public:
    virtual ~AnimalAlertHook() = default;
    virtual void animalAlert(std::int32_t mode) = 0;
};

// The bomber that runs when one of its friends is killed.
class FriendKilledHook {
public:
    virtual ~FriendKilledHook() = default;
    virtual void FriendKilledRunNow() = 0;
};
