// The gun shop, pressed as a player would: browsing the eight rifles, their
// prices and numbers, buying with coins, the out-of-money panel, equipping,
// and the rifle a level then hands out; and what a damaged store or a short
// price list leads to.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "game/frontend/GunSelection.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/scenes/rifle_table.h"
#include "support/front_end_fixture.h"

namespace {

namespace names = game::names;

// Opens the shop by way of the main menu and keeps the scene's GunSelection, so that tests can
// both press the buttons and look at or change the shop's own state. The pointer is valid from
// open_shop until the next scene load.
struct GunShop : test::FrontEndFixture {
    GunSelection* shop = nullptr;

    void open_shop(int coins) {
        // The coins are stored before the menu opens, so the shop comes up with this balance.
        playerUtilityStore::SetTotalCoinsYouHave(coins);
        open_main_menu();
        ASSERT_TRUE(ui.tap(names::gun_shop_button));
        ASSERT_TRUE(active(names::gun_selection_panel));
        // Looked up anew on every opening, as each call loads a new menu scene with a shop of its
        // own.
        shop = world.find_first<GunSelection>();
        ASSERT_NE(shop, nullptr);
    }
    // Moves to the right only, so an id at or below the current one does nothing. A tap that fails
    // ends the loop through the ASSERT; without it an unreachable id would loop forever.
    void browse_to(int id) {
        while (shop->i_CurrentGunID < id) ASSERT_TRUE(ui.tap(names::gun_right_button));
    }
    // Which of the rifles' display models show.
    std::vector<int> shown_models() {
        // The ids come out in rising order, so comparing with a list of one id shows both that its
        // model is up and that the other models are hidden.
        std::vector<int> shown;
        for (int id = 0; id < game::rifle_count; ++id)
            if (active(names::gun_model(id))) shown.push_back(id);
        return shown;
    }
};

TEST_F(GunShop, OpensOnRifleZeroWithItsNumbersAndBrowsesBothWays) {
    open_shop(0);
    EXPECT_EQ(shown_models(), std::vector<int>{0});
    EXPECT_TRUE(active(names::gun_showroom));
    EXPECT_FALSE(active(names::gun_left_button));
    EXPECT_TRUE(active(names::gun_right_button));
    EXPECT_FALSE(active(names::buy_gun_button)) << "rifle 0 is owned";
    EXPECT_FALSE(active(names::equip_gun_button)) << "and equipped";
    EXPECT_TRUE(active(names::gun_equipped_badge));
    EXPECT_EQ(text_of(names::gun_name_text), "Ranger");
    for (int id = 1; id < game::rifle_count; ++id) {
        ASSERT_TRUE(ui.tap(names::gun_right_button));
        const game::RifleRow& row = game::rifle_row(id);
        EXPECT_EQ(shown_models(), std::vector<int>{id});
        EXPECT_EQ(text_of(names::gun_price_text), std::to_string(row.price));
        EXPECT_EQ(text_of(names::gun_name_text), row.name);
        // Rifle id has id + 1 zoom steps: rifle 1 shows 2, and the last one, rifle 7, shows 8.
        EXPECT_NE(text_of(names::gun_stats_text).find("ZOOM STEPS  " + std::to_string(id + 1)), std::string::npos);
        EXPECT_NE(text_of(names::gun_stats_text).find("MAGAZINE  " + std::to_string(row.clip_size)),
                  std::string::npos);
        EXPECT_TRUE(active(names::buy_gun_button));
        EXPECT_FALSE(active(names::equip_gun_button));
    }
    EXPECT_FALSE(active(names::gun_right_button)) << "nothing right of the last rifle";
    ASSERT_TRUE(ui.tap(names::gun_left_button));
    // The loop ended on rifle 7, so one step to the left gives 6.
    EXPECT_EQ(shop->i_CurrentGunID, 6);
    EXPECT_TRUE(active(names::gun_right_button));
    // Leaving and coming back starts at rifle 0 again, with both ways open as they should be.
    ASSERT_TRUE(ui.tap(names::gun_shop_back_button));
    EXPECT_FALSE(active(names::gun_showroom));
    ASSERT_TRUE(ui.tap(names::gun_shop_button));
    EXPECT_EQ(shown_models(), std::vector<int>{0});
    EXPECT_EQ(text_of(names::gun_price_text), "0");
    EXPECT_TRUE(active(names::gun_right_button));
}

TEST_F(GunShop, BuyingTakesExactlyThePriceAndTooFewCoinsChangeNothing) {
    const int price = game::rifle_row(1).price;
    struct Case {
        int coins;
        bool bought;
    };
    // The balances are 100 coins short, exactly the price, and below zero. The exact price must be
    // enough and leave 0, and a negative balance must be refused and stay as it was.
    for (const Case c : {Case{price - 100, false}, Case{price, true}, Case{-50, false}}) {
        SCOPED_TRACE(c.coins);
        // Without emptying the store, rifle 1 bought in the second case would still be owned in
        // the third, which expects a refused purchase.
        engine::prefs::store().delete_all();
        launch_values();
        open_shop(c.coins);
        browse_to(1);
        ASSERT_TRUE(ui.tap(names::buy_gun_button));
        EXPECT_EQ(active(names::out_of_money_panel), !c.bought);
        EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), c.bought ? 0 : c.coins);
        EXPECT_EQ(playerUtilityStore::GetUnlockedGun_1(), c.bought ? 1 : 0);
        EXPECT_EQ(text_of(names::shop_coins_text), std::to_string(c.bought ? 0 : c.coins));
        EXPECT_EQ(active(names::equip_gun_button), c.bought);
        EXPECT_EQ(playerUtilityStore::GetCurrentEquipedGunID(), 0) << "buying does not equip";
        if (!c.bought) {
            ASSERT_TRUE(ui.tap(names::out_of_money_ok_button));
            EXPECT_FALSE(active(names::out_of_money_panel));
        }
    }
}

TEST_F(GunShop, TheEquippedRifleIsTheOneTheLevelHandsOutWithItsZoomSteps) {
    // The coins have to cover rifle 3, whose price is then taken from them once; equipping costs
    // nothing more.
    open_shop(5000);
    browse_to(3);
    ASSERT_TRUE(ui.tap(names::buy_gun_button));
    ASSERT_TRUE(ui.tap(names::equip_gun_button));
    EXPECT_EQ(playerUtilityStore::GetCurrentEquipedGunID(), 3);
    EXPECT_FALSE(active(names::equip_gun_button));
    EXPECT_TRUE(active(names::gun_equipped_badge));
    EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), 5000 - game::rifle_row(3).price);

    load_level(1);
    // The list holds the rifle that was handed out, not the whole range, so the equipped rifle is
    // at index 0 whatever its id; its name tells which one it is.
    Gun& gun = *world.find_first<GunHanddle>()->Guns.at(0);
    EXPECT_EQ(gun.object().name(), "Rifle3");
    EXPECT_EQ(gun.ZoomFOVLists, game::rifle_row(3).zoom_fovs);
    // The slider's upper end is the number of zoom steps, 3 + 1 = 4 for rifle 3.
    EXPECT_FLOAT_EQ(mission->_sli_zoominglsider->max_value, 4.0f);
}

TEST_F(GunShop, AnEquippedRifleThatIsNotOwnedGivesRifleZeroWithAWarning) {
    // 5 is a real rifle that was not bought, 12 lies beyond the eight rifles and -1 before the
    // first. All three must end with rifle 0 and its single zoom step.
    for (const int stored : {5, 12, -1}) {
        SCOPED_TRACE(stored);
        playerUtilityStore::SetCurrentEquipedGunID(stored);
        // A new capture for each value, so that a warning from the load before cannot satisfy the
        // check.
        engine::LogCapture log;
        load_level(1);
        EXPECT_EQ(world.find_first<GunHanddle>()->Guns.at(0)->object().name(), "Rifle0");
        EXPECT_TRUE(log.contains(engine::LogLevel::warning, "rifle 0 is in hand"));
        EXPECT_FLOAT_EQ(mission->_sli_zoominglsider->max_value, 1.0f);
    }
}

TEST_F(GunShop, ARifleWithoutAPriceCannotBeBought) {
    open_shop(100000);
    // Four prices remain, for rifles 0 to 3, so rifle 5 lies past the end of the list. The list is
    // cut before browsing, since the price text is filled in on the way and must show "-".
    shop->_arr_GunPrices.resize(4);
    browse_to(5);
    engine::LogCapture log;
    ASSERT_TRUE(ui.tap(names::buy_gun_button));
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "no price for rifle 5"));
    EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), 100000);
    EXPECT_EQ(playerUtilityStore::GetUnlockedGun_5(), 0);
    // With 100000 coins, money is not the obstacle, so the refusal must not be put down to too few
    // coins.
    EXPECT_FALSE(active(names::out_of_money_panel));
    EXPECT_EQ(text_of(names::gun_price_text), "-");
}

TEST_F(GunShop, EquippingARifleNotOwnedIsRefused) {
    open_shop(0);
    browse_to(2);
    engine::LogCapture log;
    // Called directly because the equip button is hidden for a rifle that is not owned; the method
    // has to check ownership itself and leave rifle 0 equipped.
    shop->EquipedThisGun();
    EXPECT_EQ(playerUtilityStore::GetCurrentEquipedGunID(), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "not owned"));
}

}  // namespace
