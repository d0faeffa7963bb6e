#pragma once
// The menu controller: level buttons locked and unlocked from the progress
// store, the chosen level stored for the next mission, coin displays, the
// mission descriptions and the start of a mission. One lives in the front
// end and one in the level scene, serving its level-selection panel; what
// only makes sense in the front end runs only in the scene named "splash".
// It also runs the main menu's buttons (gun shop, level selection, rating and
// more-games links, exit).
//
// A controller serves one campaign. The valley's hunts are chosen by number
// and started with StartMission; the city's missions by their short name
// ("l1" ... "l10", set by the description operations) and started with
// Play_From_levelScreen_btn, which loads their scenes. A city controller's
// buttons lock and unlock from the city's own progress, and choosing its
// default mission never touches the hunts' stored selection. In the front
// end the city's controller sits beside the main one, whose are the fade
// and the banner.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/routine.h"
#include "game/progress/Campaign.h"

namespace engine {
class Text;
}
class PanelManager;

class buttonManager final : public engine::Component {
    ENGINE_COMPONENT(buttonManager)
public:
    engine::Handle<PanelManager> _panelManager;
    engine::Handle<engine::Object> _go_fadepanel;
    std::string ButtonText;
    engine::Handle<engine::Text> _txt_totalcoins1;
    engine::Handle<engine::Text> _txt_totalcoins2;
    engine::Handle<engine::Text> _txt_totalcoins3;
    std::vector<engine::Handle<engine::Object>> _go_animationbuttons;
    // Element i is the button of level i + 1.
    std::vector<engine::Handle<engine::Object>> _go_levelsButton;
    // The lock image over level button i.
    std::vector<engine::Handle<engine::Object>> _go_levelInnerImage;
    engine::Handle<engine::Object> loadingPanel;
    engine::Handle<engine::Text> _t_descriptions;
    std::string _str_CurrentLevelName;
    std::string L_1_description = "Kill 1 Velociraptor";
    std::string L_2_description =
        "The robbery is in progress\nin a shop and two criminal\nare protecting their partners,\nShoot them.";
    std::string L_3_description = "Two criminals are escaping\nafter their partners got killed.\nStop them.";
    std::string L_4_description =
        "The criminal is snatching the\nbusiness man and trying to kill \nhim, Shoot the Criminal.";
    std::string L_5_description =
        "The cops are trying to resolve\na hostage situation. Assist them\nin taking out the criminal.";
    std::string L_6_description =
        "There is the drug dealing near\nthe park and dealers will\nexchange the bag, identify\nand kill them.";
    std::string L_7_description =
        "Suicide bomber will try to enter\nin the park and kill the maximum\ncitizen, stop him.";
    std::string L_8_description = "Three criminals are firing in the\npark and killing the citizen,\nKill them.";
    std::string L_9_description = "Two criminals are going for\nmeeting and we need to\nstop them.";
    std::string L_10_description =
        "The criminals are saving their\ngang leader and watching out\nfor any threat to them,\nkill them.";
    // Levels 11...15 have their own descriptions too, from the scene.
    std::string L_11_description;
    std::string L_12_description;
    std::string L_13_description;
    std::string L_14_description;
    std::string L_15_description;
    // The game's page in the store ("rate") and the studio's page ("moregames"): settings.
    std::string _st_RateLink;
    std::string _st_MoreGamesLink;
    campaign _campaign = campaign::valley;

    void calculateLockedAndUnlockedScene();
    void byDefaultMaxLevelSet();
    void UpdateTotalCoins();
    void Btn_Level_1() { ShowDescription(1); }
    void Btn_Level_2() { ShowDescription(2); }
    void Btn_Level_3() { ShowDescription(3); }
    void Btn_Level_4() { ShowDescription(4); }
    void Btn_Level_5() { ShowDescription(5); }
    void Btn_Level_6() { ShowDescription(6); }
    void Btn_Level_7() { ShowDescription(7); }
    void Btn_Level_8() { ShowDescription(8); }
    void Btn_Level_9() { ShowDescription(9); }
    void Btn_Level_10() { ShowDescription(10); }
    void Btn_Level_11() { ShowDescription(11); }
    void Btn_Level_12() { ShowDescription(12); }
    void Btn_Level_13() { ShowDescription(13); }
    void Btn_Level_14() { ShowDescription(14); }
    void Btn_Level_15() { ShowDescription(15); }
    void ButtonLevelSelect(int _level);
    void StartMission();
    engine::Routine waitForLoad();
    void Play_From_levelScreen_btn();
    // Main-menu buttons: each starts the menu-button routine with its own word.
    void Begin();
    void play();
    void Rate();
    void MoreGames();
    void levelScreen();
    // "levelscreen"/"play": level selection; "rate"/"moregames": a store page; "begin": the gun shop.
    engine::Routine btnmainmenuanimationie(std::string currnetPressedButton);
    void PanelFadding();
    engine::Routine panelFaddingie();
    void gettingallbuttonsforanimations();
    // The exit confirmation, and an interstitial.
    void localExitCall();
    void RewardComplete();
    void SetInnerLevelimages(int /*givenNo*/) {}

private:
    void on_start() override;
    bool InFrontEnd() const;
    // Btn_Level_n: the description of level n and its short name "ln".
    // Levels without a description field (outside 1...15) show level 1's.
    void ShowDescription(int level);
};
