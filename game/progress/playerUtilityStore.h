#pragma once
// The game's progress between runs: one getter and one setter per progress key
// of ConstantsCustom, over the process-wide preference store. A getter that
// finds its key absent writes the key's default first, so after the first read
// the store always holds the key. Setters store their argument unchanged.

#include "game/progress/Campaign.h"

class playerUtilityStore {
public:
    playerUtilityStore() = delete;

    static int GetTotalNoOfEnimiesKilled();
    static void SetTotalNoOfEnimiesKilled(int noofenimies);
    // Default 1: level 1 is always unlocked.
    static int GetUnlockedLevelNo();
    static void SetUnlockedLevelNo(int levelunlocked);
    // Default 1: a fresh game starts at level 1.
    static int GetCurrentSelectedLevelNo();
    static void SetCurrentSelectedLevelNo(int levelno);
    static int GetTotalCoinsYouHave();
    static void SetTotalCoinsYouHave(int coins);

    // 1 = the rifle with that id is owned. Rifle 0 is always owned and has no key.
    static int GetUnlockedGun_1();
    static void SetUnlockedGun_1(int numm);
    static int GetUnlockedGun_2();
    static void SetUnlockedGun_2(int numm);
    static int GetUnlockedGun_3();
    static void SetUnlockedGun_3(int numm);
    static int GetUnlockedGun_4();
    static void SetUnlockedGun_4(int numm);
    static int GetUnlockedGun_5();
    static void SetUnlockedGun_5(int numm);
    static int GetUnlockedGun_6();
    static void SetUnlockedGun_6(int numm);
    static int GetUnlockedGun_7();
    static void SetUnlockedGun_7(int numm);
    static int GetUnlockedGun_8();
    static void SetUnlockedGun_8(int numm);

    static int GetCurrentEquipedGunID();
    static void SetCurrentEquipedGunID(int GunID);

    // Default 0: no star yet on that level.
    static int GetBestStarsOfLevel(int levelno);
    static void SetBestStarsOfLevel(int levelno, int stars);

    // The same, for either campaign: the valley's under the keys above, the
    // city's under its own (default 1 unlocked, 0 stars).
    static int GetUnlockedLevelNo(campaign of);
    static void SetUnlockedLevelNo(campaign of, int levelunlocked);
    static int GetBestStarsOfLevel(campaign of, int levelno);
    static void SetBestStarsOfLevel(campaign of, int levelno, int stars);
};
