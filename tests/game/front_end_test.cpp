// The front end as the game ships it for now: main menu, level selection
// from the progress store, and the start of a mission.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/AdsWrapper.h"
#include "game/mission/LevelManager.h"
#include "support/level_fixture.h"

namespace {

struct FrontEnd : test::LevelFixture {
    void open_front_end() {
        ASSERT_TRUE(world.load_scene_now(0));
        runner.frame();
    }
    bool interactable(const char* name) { return world.find(name)->get_component<engine::Button>()->interactable; }
};

TEST_F(FrontEnd, LevelButtonsFollowTheUnlockedLevelAndTheHighestIsSelected) {
    playerUtilityStore::SetUnlockedLevelNo(4);
    playerUtilityStore::SetTotalCoinsYouHave(2300);
    open_front_end();
    EXPECT_EQ(world.find("CoinsText")->get_component<engine::Text>()->text, "2300");
    ASSERT_TRUE(ui.tap("PlayButton"));
    EXPECT_TRUE(active("LevelSelectionPanel"));
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(interactable(("LevelButton" + std::to_string(n)).c_str()), n <= 4) << n;
    EXPECT_FALSE(active("LevelLock2"));
    EXPECT_TRUE(active("LevelLock5"));
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 4);
    EXPECT_EQ(world.find("LevelDescriptionText")->get_component<engine::Text>()->text,
              "The criminal is snatching the\nbusiness man and trying to kill \nhim, Shoot the Criminal.");
    EXPECT_TRUE(AdsWrapper::Instance());
}

TEST_F(FrontEnd, ChoosingALevelAndStartingLoadsItThreeSecondsLater) {
    playerUtilityStore::SetUnlockedLevelNo(5);
    open_front_end();
    ASSERT_TRUE(ui.tap("PlayButton"));
    ASSERT_TRUE(ui.tap("LevelButton2"));
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 2);
    ui.tap("LevelButton6");  // locked: the press lands but the button is not interactable
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 2);
    ASSERT_TRUE(ui.tap("StartMissionButton"));
    EXPECT_TRUE(active("LoadingPanel"));
    EXPECT_TRUE(events.find("Play"));
    const double took = seconds_until([&] { return world.scenes().active_name() == "GamePlay"; }, 5.0);
    EXPECT_NEAR(took, 3.0, 0.05);
    runner.frame();
    EXPECT_EQ(world.find_first<LevelManager>()->_i_CurrentLevelNo, 2);
    EXPECT_TRUE(active("BriefingPanel"));
}

TEST_F(FrontEnd, TheMainMenuButtonOfALevelComesBackToTheMenu) {
    open_front_end();
    load_level(1);
    mission->MainMenu_Btn();
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "splash");
    runner.frame();
    EXPECT_TRUE(active("MainMenuPanel"));
    // The ad layer survived the trip and exists once.
    EXPECT_TRUE(AdsWrapper::Instance());
    gunCustom::_st_previousDestination.clear();
}

}  // namespace
