/*
 * Drives the level list and menu buttons of one campaign. On start it fades the screen in, locks
 * the level buttons and reopens those the progress store allows. A chosen level travels two ways:
 * as a number in the store, which StartMission relies on, and as a short name in
 * _str_CurrentLevelName, which ShowDescription writes and Play_From_levelScreen_btn turns into a
 * scene. A description must therefore have been shown before the second way can load anything. The
 * main-menu buttons share one routine that picks its action from a word.
 */
#include "game/frontend/buttonManager.h"

#include <algorithm>
#include <iterator>

#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/tween.h"
#include "game/ads/AdsMaster.h"
#include "game/ads/AnalyticsEvents.h"
#include "game/frontend/PanelManager.h"
#include "game/frontend/exit.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/build_list.h"

bool buttonManager::InFrontEnd() const { return world().scenes().active_name() == game::front_end_scene; }

void buttonManager::on_start() {
    // A pause may have left the scale at 0, and the fade started below waits in game time, so it
    // would never end.
    clock().set_time_scale(1.0f);
    _panelManager = world().find_first<PanelManager>();
    // Outside the front end a city controller still fades and shows the banner itself.
    const bool beside_the_main_one = _campaign == campaign::city && InFrontEnd();
    if (!beside_the_main_one) start_routine("panelFaddingie", panelFaddingie());
    calculateLockedAndUnlockedScene();
    if (InFrontEnd()) UpdateTotalCoins();
    if (AdsMaster* ads = AdsMaster::Instance.get(); ads && !beside_the_main_one) ads->ShowBanner();
    engine::log::chatter(engine::LogLevel::error, "Menu controller started in '" + world().scenes().active_name() + "'");
}

// Locks everything first and then reopens the front of the list, so it can run again after
// progress changes. With 3 levels unlocked, buttons 0, 1 and 2 open; a count beyond the list opens
// every button, and 0 opens none.
void buttonManager::calculateLockedAndUnlockedScene() {
    const auto set_locked = [&](std::size_t i, bool locked) {
        if (auto* button = _go_levelsButton[i]->get_component<engine::Button>()) button->interactable = !locked;
        // The image list may be shorter than the button list; buttons past its end change without
        // an image.
        if (i < _go_levelInnerImage.size()) _go_levelInnerImage[i]->set_active(locked);
    };
    for (std::size_t i = 0; i < _go_levelsButton.size(); ++i) set_locked(i, true);
    const int unlocked = playerUtilityStore::GetUnlockedLevelNo(_campaign);
    for (std::size_t i = 0; i < _go_levelsButton.size() && static_cast<int>(i) < unlocked; ++i) set_locked(i, false);
    if (InFrontEnd()) byDefaultMaxLevelSet();
}

void buttonManager::byDefaultMaxLevelSet() {
    const int unlocked = playerUtilityStore::GetUnlockedLevelNo(_campaign);
    engine::log::chatter(engine::LogLevel::info, "given no : " + std::to_string(unlocked));
    // The stored selection is the hunts'; a city mission is chosen by its name alone.
    if (_campaign == campaign::city) {
        // The cap keeps an unlocked count past the last mission from choosing one the campaign
        // does not have.
        ShowDescription(std::min(unlocked, campaign_levels(campaign::city)));
        return;
    }
    playerUtilityStore::SetCurrentSelectedLevelNo(unlocked);
    // Every level shows its own description, the selected one included.
    ShowDescription(unlocked);
}

void buttonManager::ShowDescription(int level) {
    // The order is the level order, since level n reads element n - 1.
    const std::string* texts[] = {&L_1_description,  &L_2_description,  &L_3_description,  &L_4_description,
                                  &L_5_description,  &L_6_description,  &L_7_description,  &L_8_description,
                                  &L_9_description,  &L_10_description, &L_11_description, &L_12_description,
                                  &L_13_description, &L_14_description, &L_15_description};
    constexpr int described = static_cast<int>(std::size(texts));
    // Level 16 or 0 becomes level 1 before both uses below, so the text and the short name always
    // agree.
    if (level < 1 || level > described) level = 1;
    _t_descriptions->text = *texts[level - 1];
    _str_CurrentLevelName = "l" + std::to_string(level);
}

// Reads the store once and writes the same figure to each assigned display; unassigned ones are
// skipped.
void buttonManager::UpdateTotalCoins() {
    const std::string coins = std::to_string(playerUtilityStore::GetTotalCoinsYouHave());
    for (const auto* t : {&_txt_totalcoins1, &_txt_totalcoins2, &_txt_totalcoins3})
        if (*t) (*t)->text = coins;
}

// Stores the number only. The short name stays as it was, so this choice affects StartMission and
// not Play_From_levelScreen_btn.
void buttonManager::ButtonLevelSelect(int _level) {
    playerUtilityStore::SetCurrentSelectedLevelNo(_level);
    analytics_events::progression_started(_level);
}

void buttonManager::StartMission() {
    engine::log::chatter(engine::LogLevel::info, "Start mission pressed");
    engine::log::chatter(engine::LogLevel::info, "Loading level " + std::to_string(playerUtilityStore::GetCurrentSelectedLevelNo()));
    analytics_events::play();
    // The countdown to the load starts before the interstitial is requested and does not depend on
    // an ads manager being there.
    start_routine("waitForLoad", waitForLoad());
    if (AdsMaster* ads = AdsMaster::Instance.get()) ads->ShowInterstitia();
    engine::log::chatter(engine::LogLevel::error, "Mission loading started");
}

engine::Routine buttonManager::waitForLoad() {
    loadingPanel->set_active(true);
    // Real time: a pause holds the level scene's time scale at 0, and its level selection still starts missions.
    co_await engine::wait_real_seconds(3.0);
    // The load carries no level number; LevelSelector takes the selection from the store.
    world().scenes().load(1);
}

// Tries the names "l1" to "l10", so "l7" loads "Level_7". Any other name, such as "l12" or one
// never set, loads nothing and leaves a warning in the log.
void buttonManager::Play_From_levelScreen_btn() {
    bool known = false;
    for (int n = 1; n <= 10 && !known; ++n)
        if (_str_CurrentLevelName == "l" + std::to_string(n)) {
            world().scenes().load("Level_" + std::to_string(n));
            known = true;
        }
    if (!known)
        engine::log::warning("No mission scene goes with the level name '" + _str_CurrentLevelName +
                             "'; nothing is loaded");
    engine::log::chatter(engine::LogLevel::info, "ADS : analytics");
}

void buttonManager::Begin() { start_routine("btnmainmenuanimationie", btnmainmenuanimationie("begin")); }
void buttonManager::play() { start_routine("btnmainmenuanimationie", btnmainmenuanimationie("play")); }
void buttonManager::Rate() {
    engine::log::info("rate");
    start_routine("btnmainmenuanimationie", btnmainmenuanimationie("rate"));
}
void buttonManager::MoreGames() {
    engine::log::info("more games");
    start_routine("btnmainmenuanimationie", btnmainmenuanimationie("moregames"));
}
void buttonManager::levelScreen() {
    start_routine("btnmainmenuanimationie", btnmainmenuanimationie("levelscreen"));
}

// The word is taken by value so the routine owns it across its wait. An unknown word only hides
// the fade panel.
engine::Routine buttonManager::btnmainmenuanimationie(std::string currnetPressedButton) {
    _go_fadepanel->set_active(false);
    if (currnetPressedButton == "levelscreen" || currnetPressedButton == "play")
        _panelManager->OpenLevelScreen();
    else if (currnetPressedButton == "rate")
        engine::browser_opener().open(_st_RateLink);
    else if (currnetPressedButton == "moregames")
        engine::browser_opener().open(_st_MoreGamesLink);
    else if (currnetPressedButton == "begin")
        _panelManager->OpenGunSelection();
    // Without a co_await the function would not be a coroutine and would need to return a Routine
    // itself.
    co_await engine::wait_seconds(0.0);
}

// The panel is activated even if it has no tween; it then simply appears.
void buttonManager::PanelFadding() {
    _go_fadepanel->set_active(true);
    if (auto* tween = _go_fadepanel->get_component<engine::OpenCloseTween>()) tween->play_open();
}

engine::Routine buttonManager::panelFaddingie() {
    PanelFadding();
    // A menu button pressed within these two seconds hides the panel earlier; hiding it again does
    // no harm.
    co_await engine::wait_seconds(2.0);
    _go_fadepanel->set_active(false);
}

void buttonManager::gettingallbuttonsforanimations() {
    // Each button pops in afresh, so the menu opens visibly however it was left.
    for (const auto& b : _go_animationbuttons)
        if (auto* tween = b->get_component<engine::OpenCloseTween>()) tween->play_from_closed();
}

// Needs a live exit confirmation in exit::instanc, while the ads manager is optional.
void buttonManager::localExitCall() {
    exit::instanc->ExitCall();
    if (AdsMaster* ads = AdsMaster::Instance.get()) ads->ShowInterstitia();
}

void buttonManager::RewardComplete() { engine::log::chatter(engine::LogLevel::info, "no rewarded option in game yet"); }
