/*
 * Holds the strings that scene objects are created with and looked up by, so that a builder and a
 * search for its object use the same spelling. Fixed names are compile-time constants; numbered
 * families are small functions that join a prefix and a number. build_saving_notice, for example,
 * passes saving_notice as the name of its text label. Nothing here checks that an object exists or
 * that two names differ, so a new entry needs a string of its own.
 */
#pragma once
// Names of scene objects that the game, the UI driver and the tests share:
// what a test presses by name is what the builder named. Each block belongs
// to one part of the game.

#include <string>

namespace game::names {

// --- both scenes -------------------------------------------------------------
// Shown while progress is not reaching the disk.
inline constexpr const char* saving_notice = "SavingNotice";

// --- front end ---------------------------------------------------------------
// Panels.
inline constexpr const char* splash_panel = "SplashPanel";
// Not the same object as loading_panel below. Both are plain const char pointers, so mixing them
// up still compiles and only shows as a wrong lookup at run time.
inline constexpr const char* loading_screen = "LoadingScreen";
// Compare such names by content, for instance through std::string_view: == between two const char
// pointers compares addresses, not letters.
inline constexpr const char* main_menu_panel = "MainMenuPanel";
inline constexpr const char* level_selection_panel = "LevelSelectionPanel";
inline constexpr const char* gun_selection_panel = "GunSelectionPanel";
inline constexpr const char* consent_panel = "ConsentPanel";
// The dialog has a name apart from consent_panel, so each of the two can be looked up by itself.
inline constexpr const char* consent_dialog = "ConsentDialog";
inline constexpr const char* rate_panel = "RatePanel";
inline constexpr const char* rate_stars = "RateStars";
inline constexpr const char* feedback_thanks_panel = "FeedbackThanksPanel";
inline constexpr const char* feedback_ask_panel = "FeedbackAskPanel";
inline constexpr const char* settings_panel = "SettingsPanel";
inline constexpr const char* fade_panel = "FadePanel";
// Shown while a mission loads.
inline constexpr const char* loading_panel = "LoadingPanel";
inline constexpr const char* exit_panel = "ExitPanel";
inline constexpr const char* out_of_money_panel = "OutOfMoneyPanel";

// Main menu.
inline constexpr const char* play_button = "PlayButton";
inline constexpr const char* gun_shop_button = "GunShopButton";
inline constexpr const char* settings_button = "SettingsButton";
inline constexpr const char* rate_button = "RateButton";
inline constexpr const char* more_games_button = "MoreGamesButton";
inline constexpr const char* exit_button = "ExitButton";
inline constexpr const char* privacy_button = "PrivacyButton";
// The string is longer than the identifier suggests: the object is called "GunShopTip", not
// "ShopTip".
inline constexpr const char* shop_tip = "GunShopTip";
// Here too the string carries more than the identifier: "PlayButtonFlash". It begins with the
// whole of play_button's name, so a search must match full names, not prefixes.
inline constexpr const char* play_flash = "PlayButtonFlash";
// Three coin texts exist under separate names, this one, level_coins_text and shop_coins_text;
// code that refreshes one does not reach the others through its name.
inline constexpr const char* coins_text = "CoinsText";

// Level selection.
inline constexpr const char* level_coins_text = "LevelCoinsText";
inline constexpr const char* level_description_text = "LevelDescriptionText";
inline constexpr const char* start_mission_button = "StartMissionButton";
inline constexpr const char* start_arrow = "StartArrow";
inline constexpr const char* level_selection_back_button = "LevelSelectionBackButton";
// The number is joined as it is, without padding or a range check: level 3 gives "LevelButton3"
// and level 12 "LevelButton12". The result is a new string, so keep it in a variable if its
// c_str() is needed beyond the one expression.
inline std::string level_button(int level) { return "LevelButton" + std::to_string(level); }
// Takes the same number as level_button, so a level's button and lock pair up: 3 gives
// "LevelButton3" and "LevelLock3".
inline std::string level_lock(int level) { return "LevelLock" + std::to_string(level); }
inline std::string level_species_text(int level) { return "LevelSpecies" + std::to_string(level); }

// The city's missions, a panel of their own beside the hunts.
inline constexpr const char* city_missions_button = "CityMissionsButton";
inline constexpr const char* city_selection_panel = "CitySelectionPanel";
inline constexpr const char* city_description_text = "CityDescriptionText";
inline constexpr const char* start_city_mission_button = "StartCityMissionButton";
inline constexpr const char* city_hunts_button = "CityHuntsButton";
// The longer prefix keeps the city's numbering apart from the hunts': mission 2 is
// "CityMissionButton2" while level 2 is "LevelButton2".
inline std::string city_mission_button(int mission) { return "CityMissionButton" + std::to_string(mission); }
inline std::string city_mission_lock(int mission) { return "CityMissionLock" + std::to_string(mission); }

// Gun shop.
inline constexpr const char* shop_coins_text = "ShopCoinsText";
inline constexpr const char* gun_left_button = "GunLeftButton";
inline constexpr const char* gun_right_button = "GunRightButton";
inline constexpr const char* buy_gun_button = "BuyGunButton";
inline constexpr const char* equip_gun_button = "EquipGunButton";
inline constexpr const char* gun_price_text = "GunPriceText";
inline constexpr const char* gun_name_text = "GunNameText";
inline constexpr const char* gun_stats_text = "GunStatsText";
inline constexpr const char* gun_equipped_badge = "GunEquippedBadge";
inline constexpr const char* out_of_money_ok_button = "OutOfMoneyOkButton";
inline constexpr const char* gun_shop_back_button = "GunShopBackButton";
inline constexpr const char* gun_showroom = "GunShowroom";
// The id is used unshifted, so id 0 gives "GunModel0", unlike rate_star, which adds one. The
// rifles that build_rifles makes for a mission are named "Rifle0" and so on, and are not found by
// this name.
inline std::string gun_model(int id) { return "GunModel" + std::to_string(id); }

// Consent question.
inline constexpr const char* consent_yes_button = "ConsentYesButton";
inline constexpr const char* consent_no_button = "ConsentNoButton";
inline constexpr const char* consent_decline_button = "ConsentDeclineButton";
// Separate from the main menu's privacy_button, so that a press by name reaches the intended one.
inline constexpr const char* consent_privacy_button = "ConsentPrivacyButton";

// Rating prompt; stars count from 1 on screen, their index from 0 in the code.
inline std::string rate_star(int index) { return "RateStar" + std::to_string(index + 1); }
inline constexpr const char* feedback_thanks_ok_button = "FeedbackThanksOkButton";
inline constexpr const char* feedback_ask_ok_button = "FeedbackAskOkButton";

// Exit confirmation.
inline constexpr const char* exit_manager = "ExitManager";
inline constexpr const char* exit_quit_button = "ExitQuitButton";
inline constexpr const char* exit_stay_button = "ExitStayButton";

// Settings.
inline constexpr const char* music_volume_slider = "MusicVolumeSlider";
inline constexpr const char* effects_volume_slider = "EffectsVolumeSlider";
inline constexpr const char* look_sensitivity_slider = "LookSensitivitySlider";
inline constexpr const char* invert_look_button = "InvertLookButton";
inline constexpr const char* graphics_low_button = "GraphicsLowButton";
inline constexpr const char* graphics_medium_button = "GraphicsMediumButton";
inline constexpr const char* graphics_high_button = "GraphicsHighButton";
// Each back button carries its panel in its name, as level_selection_back_button and
// gun_shop_back_button do, because a bare "BackButton" could not tell them apart.
inline constexpr const char* settings_back_button = "SettingsBackButton";

// The 3D backdrop behind the menus.
inline constexpr const char* menu_backdrop = "MenuBackdrop";
inline constexpr const char* backdrop_camera = "BackdropCamera";

// --- level scene ---------------------------------------------------------------
inline constexpr const char* in_game_panel = "InGamePanel";
inline constexpr const char* ok_brief_button = "OkBriefButton";
inline constexpr const char* level_failed_panel = "LevelFailedPanel";
inline constexpr const char* level_complete_panel = "LevelCompletePanel";
inline constexpr const char* briefing_panel = "BriefingPanel";
inline constexpr const char* shoot_button = "ShootButton";
inline constexpr const char* resume_button = "ResumeButton";
inline constexpr const char* pause_panel = "PausePanel";
inline constexpr const char* pause_button = "PauseButton";
inline constexpr const char* timer_text = "TimerText";
inline constexpr const char* look_pad = "LookPad";
inline constexpr const char* hold_breath_button = "HoldBreathButton";
// The slider's range depends on the rifle in hand: the rifle table gives rifle `id` id + 2 zoom
// steps, so rifle 3 has five, at values 0 to 4, with 0 unscoped.
inline constexpr const char* zoom_slider = "ZoomSlider";
inline constexpr const char* next_button = "NextButton";
inline constexpr const char* kill_replay_button = "KillReplayButton";
inline constexpr const char* fail_reason_text = "FailReasonText";
inline constexpr const char* win_amount_text = "WinAmountText";
inline constexpr const char* brief_text = "BriefText";

}  // namespace game::names
