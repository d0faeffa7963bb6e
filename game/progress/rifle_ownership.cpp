/*
 * Answers which rifles the player owns and which one is in hand, turning a rifle id into the
 * matching playerUtilityStore function through two tables. Ids outside the tables are refused
 * before any lookup.
 */
#include "game/progress/rifle_ownership.h"

#include <string>

#include "engine/core/log.h"
#include "game/progress/playerUtilityStore.h"

namespace rifle_ownership {

namespace {
using Getter = int (*)();
using Setter = void (*)(int);

// By rifle id 1...7 (element 0 unused: rifle 0 has no key).
constexpr Getter getters[rifle_ids] = {
    nullptr,
    playerUtilityStore::GetUnlockedGun_1,
    playerUtilityStore::GetUnlockedGun_2,
    playerUtilityStore::GetUnlockedGun_3,
    playerUtilityStore::GetUnlockedGun_4,
    playerUtilityStore::GetUnlockedGun_5,
    playerUtilityStore::GetUnlockedGun_6,
    playerUtilityStore::GetUnlockedGun_7,
};
// Both tables must grow together with rifle_ids: a missing entry would be a null pointer, which
// the range checks let through to the call.
constexpr Setter setters[rifle_ids] = {
    nullptr,
    playerUtilityStore::SetUnlockedGun_1,
    playerUtilityStore::SetUnlockedGun_2,
    playerUtilityStore::SetUnlockedGun_3,
    playerUtilityStore::SetUnlockedGun_4,
    playerUtilityStore::SetUnlockedGun_5,
    playerUtilityStore::SetUnlockedGun_6,
    playerUtilityStore::SetUnlockedGun_7,
};
}  // namespace

bool owned(int id) {
    if (id == 0) return true;
    if (id < 0 || id >= rifle_ids) return false;
    return getters[id]() == 1;
}

void set_owned(int id) {
    // Rifle 0 is turned away too, since its table entry is null.
    if (id <= 0 || id >= rifle_ids) return;
    setters[id](1);
}

// The stored id is left as it is when rifle 0 stands in, so the warning returns on each call until
// a valid rifle is equipped.
int rifle_in_hand() {
    const int id = playerUtilityStore::GetCurrentEquipedGunID();
    if (id < 0 || id >= rifle_ids) {
        engine::log::warning("Equipped rifle id " + std::to_string(id) + " is outside 0..." +
                             std::to_string(rifle_ids - 1) + "; rifle 0 is in hand");
        return 0;
    }
    if (!owned(id)) {
        engine::log::warning("Equipped rifle " + std::to_string(id) + " is not owned; rifle 0 is in hand");
        return 0;
    }
    return id;
}

}  // namespace rifle_ownership
