// The mouse wheel in a mission, on the real level scene: up from the unscoped
// view raises the scope to its first zoom step, further notches zoom in, down
// zooms out and finally lowers it; the zoom slider shows the step throughout.

#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/rifle/Gun.h"
#include "support/level_fixture.h"

namespace {

struct ScopeWheel : test::LevelFixture {
    struct Seen {
        float slider;
        bool scope, crosshair;
        int index;
        bool zooming;
        bool operator==(const Seen&) const = default;
    };
    Seen wheel(float notches) {
        world.input().add_axis("Mouse ScrollWheel", 0.1f * notches);
        runner.frame();
        runner.frame();  // the slider follows at the mission's next frame update
        return {mission->_sli_zoominglsider->value(), active("Scope"), active("Crosshair"), mission->_gun->IndexZoom,
                mission->_gun->Zooming};
    }
};

TEST_F(ScopeWheel, RaisesZoomsAndLowersTheScopeWithTheSliderFollowing) {
    playerUtilityStore::SetUnlockedGun_2(1);
    playerUtilityStore::SetCurrentEquipedGunID(2);  // three zoom steps
    load_level(1);
    mission->OpenInGamePanel();
    runner.frame();
    EXPECT_EQ(wheel(1), (Seen{1, true, false, 1, true}));
    EXPECT_EQ(wheel(1), (Seen{2, true, false, 2, true}));
    EXPECT_EQ(wheel(1), (Seen{3, true, false, 3, true}));
    EXPECT_EQ(wheel(1), (Seen{3, true, false, 3, true})) << "the last step is as far as it goes";
    EXPECT_EQ(wheel(-1), (Seen{2, true, false, 2, true}));
    EXPECT_EQ(wheel(-1), (Seen{1, true, false, 1, true}));
    EXPECT_EQ(wheel(-1), (Seen{0, false, true, 0, false})) << "down from the first step lowers the scope";
    // Dragging the slider and then the wheel go on from the same step.
    mission->_sli_zoominglsider->set_value(2);
    runner.frame();
    EXPECT_EQ(wheel(1), (Seen{3, true, false, 3, true}));
}

}  // namespace
