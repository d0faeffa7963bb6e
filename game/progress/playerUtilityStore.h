#pragma once
// The game's progress between runs: one getter and one setter per progress key
// of ConstantsCustom, over the process-wide preference store. A getter that
// finds its key absent writes the key's default first, so after the first read
// the store always holds the key; a key that holds something other than a
// 32-bit whole number reads as its default (with a warning) and keeps what it
// holds until a setter writes it. Setters store their argument unchanged.

#include "engine/prefs/pref_store.h"

#include "game/progress/Campaign.h"

class playerUtilityStore {
public:
    playerUtilityStore() = delete;

    // The writes of one outcome (a completed mission's coins, stars and
    // unlock; a purchase's price and rifle): made while one lives, they reach
    // the disk together, or none of them does if the game dies on the way.
    class Transaction {
    public:
        Transaction();

    private:
        engine::PrefStore::Transaction transaction_;
    };

    // False while progress is not reaching the disk (see PrefStore::saving_ok);
    // the game tells the player so on screen.
    static bool IsProgressBeingSaved();

    static int GetTotalNoOfEnimiesKilled();
    static void SetTotalNoOfEnimiesKilled(int noofenimies);
    // Adds to the stored count, held at the int range, and returns the new count.
    static int AddTotalNoOfEnimiesKilled(int noofenimies);
    // Default 1: level 1 is always unlocked.
    static int GetUnlockedLevelNo();
    static void SetUnlockedLevelNo(int levelunlocked);
    // Default 1: a fresh game starts at level 1.
    static int GetCurrentSelectedLevelNo();
    static void SetCurrentSelectedLevelNo(int levelno);
    static int GetTotalCoinsYouHave();
    static void SetTotalCoinsYouHave(int coins);
    // Adds (or, negative, takes) coins on the stored balance, held at the int
    // range, and returns the new balance.
    static int AddTotalCoinsYouHave(int coins);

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
