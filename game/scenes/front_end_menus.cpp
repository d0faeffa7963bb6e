// The front end's main menu, level selection, settings screen, splash and
// loading screen.

#include <algorithm>
#include <string>
#include <vector>

#include "content/dinosaur_kind.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/tween.h"
#include "game/frontend/FlashSliderOpenClose.h"
#include "game/frontend/PanelManager.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/SelectedLevelFrame.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/ToolTip.h"
#include "game/frontend/TweenStoper.h"
#include "game/frontend/buttonManager.h"
#include "game/mission/AutoType.h"
#include "game/progress/playerUtilityStore.h"
#include "game/progress/rifle_ownership.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/level_descriptions.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/city_table.h"
#include "game/scenes/level_table.h"
#include "game/scenes/menu_widgets.h"
#include "game/scenes/rifle_table.h"
#include "game/scenes/scene_names.h"

namespace game {

namespace {
using engine::Handle;
using engine::Object;
using engine::TextAlign;
using engine::Vec2;
using namespace ui_build;
using namespace menu_widgets;

constexpr Anchor left_middle{{0.0f, 0.5f}, {0.0f, 0.5f}};

// Works byte by byte, which suits plain ASCII names. The lambda takes an unsigned char because
// std::toupper is undefined for negative values, which a plain char can hold.
std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The level's targets by species, as a card names them: "STEGOSAURUS & ANKYLOSAURUS".
std::string target_species(int level) {
    // Lists species in the order they first appear among the level's animals and skips those that
    // are not targets. Targets A, B, A give "A & B"; a level without targets gives an empty
    // string.
    std::vector<Species> seen;
    for (const Animal& a : level_row(level).animals)
        if (a.target && std::find(seen.begin(), seen.end(), a.kind()) == seen.end()) seen.push_back(a.kind());
    std::string out;
    for (Species s : seen) out += (out.empty() ? "" : " & ") + upper(content::dinosaur_display_name(s));
    return out;
}

// An objective on one line of a card: the briefing's line breaks and stray blanks go.
std::string one_line(const char* text) {
    // A line break becomes a blank first, and then a blank is dropped at the start or after
    // another blank. "Hit\n two " turns into "Hit two " in the loop, and the last blank is removed
    // after it. Tabs are kept. The text must not be null.
    std::string out;
    for (const char* c = text; *c; ++c) {
        const char ch = *c == '\n' ? ' ' : *c;
        if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += ch;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The cheapest rifle the player does not own yet costs no more than the coins.
bool new_rifle_affordable() {
    // Decides on the first row not yet owned and looks no further, so the answer is about the
    // cheapest rifle as long as the table runs from cheap to dear. A price equal to the coins
    // counts as affordable. With every rifle owned the answer is false.
    const int coins = playerUtilityStore::GetTotalCoinsYouHave();
    for (const RifleRow& rifle : rifle_table())
        if (!rifle_ownership::owned(rifle.id)) return rifle.price <= coins;
    return false;
}

// A locked card's dimming over the whole card, with a padlock badge where the
// card leaves room for it; the dimming is what unlocking hides.
engine::Image& card_lock(Object& card, const std::string& name, Anchor badge_anchor, engine::Vec2 badge_position,
                         engine::Vec2 badge_size) {
    // The padlock is a child of the dimming, so hiding the returned image's object hides both.
    // Neither takes touches, so a tap on a locked card still reaches the card's button; these
    // images do not block the level by themselves.
    auto& lock = engine_image(card, name, stretch);
    lock.color = {0, 0, 0, 0.58f};
    lock.raycast_target = false;
    auto& padlock = widget<engine::Image>(lock.object(), name + "Badge", badge_anchor, badge_position, badge_size);
    padlock.sprite = "lock";
    padlock.style = engine::Image::Style::badge;
    padlock.color = {0.05f, 0.05f, 0.05f, 0.5f};
    padlock.raycast_target = false;
    return lock;
}

// A see-through container that lets touches pass to what lies behind it and starts hidden.
engine::Object& clear_panel(Object& canvas, const char* name) {
    Object& p = panel(canvas, name, {0, 0, 0, 0});
    p.get_component<engine::Image>()->raycast_target = false;
    p.set_active(false);
    return p;
}
}  // namespace

// Has to run before build_settings, which uses two things stored here: the main menu panel in the
// PanelManager and the settings button in the rig. Needs rig.canvas, rig.menu and rig.panels.
void build_main_menu(FrontEndRig& rig) {
    buttonManager& menu = *rig.menu;
    Handle<buttonManager> bm(menu);
    // The valley shows on the right; the buttons sit on a shade at the left.
    Object& root = clear_panel(*rig.canvas, names::main_menu_panel);
    rig.panels->_go_panel_MainMenu = root;
    // Anchored to the bottom left and top left corners, so its height follows the canvas with
    // nothing added, while its width is a fixed 680.
    auto& shade = widget<engine::Image>(root, "MainMenuShade", {{0.0f, 0.0f}, {0.0f, 1.0f}}, {0, 0}, {680, 0});
    // The pivot on the left edge makes the shade start at the canvas's edge and run 680 to the
    // right. With a centred pivot half of it would lie outside.
    shade.pivot = {0.0f, 0.5f};
    shade.sprite = "menu_shade";
    shade.color = {0.02f, 0.04f, 0.03f, 0.92f};
    shade.raycast_target = false;

    // Below the top banner's place.
    styled_label(root, "GameTitle", top_left, {330, -150}, {560, 90}, "DINO SNIPER", 72, amber, TextAlign::middle_left);
    styled_label(root, "GameSubtitle", top_left, {330, -203}, {560, 36}, "VALLEY HUNTER", 24, cream,
                 TextAlign::middle_left);
    // This counter and the one on the level selection are separate texts, so the menu holds a
    // handle to each.
    menu._txt_totalcoins1 = coin_counter(root, names::coins_text, top_right, {-150, -50});

    struct Entry {
        const char* name;
        const char* caption;
        const char* icon;
        std::function<void()> press;
    };
    // The settings screen, built later, gives its button the action that opens it.
    const std::vector<Entry> entries = {
        {names::play_button, "PLAY", "icon_play", [bm] { bm->play(); }},
        {names::gun_shop_button, "GUN SHOP", "icon_rifle", [bm] { bm->Begin(); }},
        {names::settings_button, "SETTINGS", "icon_settings", {}},
        {names::rate_button, "RATE US", "icon_star", [bm] { bm->Rate(); }},
        {names::more_games_button, "MORE GAMES", "icon_more", [bm] { bm->MoreGames(); }},
        {names::exit_button, "EXIT", "icon_exit", [bm] { bm->localExitCall(); }},
    };
    // Distances down from the top of the panel. The six buttons sit at -270, -338, -406, -474,
    // -542 and -610; a height of 58 in a pitch of 68 leaves 10 between them.
    constexpr float first_button_y = -270.0f;
    constexpr float button_pitch = 68.0f;
    float y = first_button_y;
    float pop = 0.22f;
    engine::Button* play = nullptr;
    for (const Entry& e : entries) {
        engine::Button& b = icon_button(root, e.name, top_left, {250, y}, {380, 58}, e.caption, e.icon, e.press);
        // Compares the text of the names, not their addresses. The play pointer is used after the
        // loop without a test, so the list has to keep its play row. The settings button is
        // remembered for build_settings, which replaces its empty action.
        if (std::string_view(e.name) == names::play_button) play = &b;
        if (std::string_view(e.name) == names::settings_button) rig.settings_button = &b;
        auto& tween = pop_in(b.object(), pop);
        // Closed means no width at full height, so the button unfolds sideways. The value passed
        // to pop_in grows by 0.06 per row, from 0.22 for the first to 0.52 for the last, so the
        // buttons do not all move alike.
        tween.closed_scale = {0.0f, 1.0f, 1.0f};
        menu._go_animationbuttons.emplace_back(b.object());
        y -= button_pitch;
        pop += 0.06f;
    }

    // The play button glows now and then.
    auto& glow = engine_image(play->object(), names::play_flash, stretch);
    glow.style = engine::Image::Style::glow;
    glow.color = amber;
    glow.raycast_target = false;
    auto& glow_tween = glow.object().add_component<engine::OpenCloseTween>();
    glow_tween.open_scale = engine::Vec3(1.0f);
    // Closed is the larger state here: the glow spreads 6 percent wider and 35 percent taller than
    // the button, and open brings it back to the button's own size.
    glow_tween.closed_scale = {1.06f, 1.35f, 1.0f};
    glow.object().add_component<FlashSliderOpenClose>()._et = glow_tween;

    // A hint beside the gun shop when the coins buy a rifle not yet owned.
    auto& tip = card(root, names::shop_tip, top_left, {560, first_button_y - button_pitch}, {200, 50});
    tip.raycast_target = false;
    styled_label(tip.object(), "GunShopTipText", stretch, {0, 0}, {-12, 0}, "NEW RIFLE IN REACH!", 18, amber);
    // The coins are compared once, while the menu is being built. Coins earned or a rifle bought
    // later do not change this flag.
    tip.object().add_component<ToolTip>().m_disableOnStart = !new_rifle_affordable();

    // Keeps the number within the level table before its row is read. A stored 0 gives level 1,
    // and a number past the end gives the last level.
    const int next_level = std::clamp(playerUtilityStore::GetUnlockedLevelNo(), 1, level_count);
    styled_label(root, "NextHuntText", bottom_right, {-260, 100}, {480, 40},
                 "NEXT HUNT: LEVEL " + std::to_string(next_level) + "  " + target_species(next_level), 22, cream,
                 TextAlign::middle_right);
    // Built with an empty action because the component that opens the link lives on the button's
    // own object, which has to exist first. The action is set once the component is there.
    auto& privacy = button(root, names::privacy_button, bottom_right, {-130, 40}, {220, 46}, "PRIVACY POLICY", {});
    privacy.color = {0.6f, 0.65f, 0.6f, 0.8f};
    // Relies on button() making the caption the button's first child. The smaller type fits the
    // lower button.
    privacy.object().child(0).get_component<engine::Text>()->font_size = 18;
    auto& link = privacy.object().add_component<PrivacyPolicy>();
    link.PrivacyPolicyLink = rig.links.privacy_policy;
    Handle<PrivacyPolicy> link_handle(link);
    privacy.on_click = [link_handle] { link_handle->PP__PrivacyPolicy(); };
}

// Lays the hunts out as cards, five to a row, and registers them with the buttonManager and the
// selection frame. Has to run before build_city_selection, which adds its own button to this
// screen through the PanelManager.
void build_level_selection(FrontEndRig& rig) {
    buttonManager& menu = *rig.menu;
    Handle<buttonManager> bm(menu);
    Handle<PanelManager> pm(*rig.panels);
    Object& screen = popping_panel(*rig.canvas, names::level_selection_panel, {0.02f, 0.04f, 0.03f, 0.82f});
    screen.set_active(false);
    rig.panels->_go_panel_levelScreen = screen;
    styled_label(screen, "LevelSelectionTitle", top_left, {330, -55}, {560, 70}, "HUNTS", 46, amber,
                 TextAlign::middle_left);
    menu._txt_totalcoins2 = coin_counter(screen, names::level_coins_text, top_right, {-150, -50});

    // The frame is 20 wider and 22 taller than a card, so its glow shows 10 at the sides and 11
    // above and below. It starts in the centre; SelectedLevelFrame is given the menu and the cards
    // to place it by.
    auto& frame = widget<engine::Image>(screen, "SelectedLevelFrame", centre, {0, 0}, {244, 152});
    frame.style = engine::Image::Style::glow;
    frame.color = amber;
    frame.raycast_target = false;
    auto& follow = frame.object().add_component<SelectedLevelFrame>();
    follow._bm = bm;

    for (int n = 1; n <= level_count; ++n) {
        // Levels count from 1 and grid cells from 0, hence the n - 1. Level 7 is column 1, row 1,
        // which puts it at x = -240 and y = 33.
        const int column = (n - 1) % 5;
        const int row = (n - 1) / 5;
        const Vec2 at{-480.0f + 240.0f * static_cast<float>(column), 175.0f - 142.0f * static_cast<float>(row)};
        auto& card_button = widget<engine::Button>(screen, names::level_button(n), centre, at, {224, 130});
        card_button.color = button_tint;
        // The level number is captured by value, so each card keeps its own. The level is selected
        // first and its description shown after that. The city's cards do the second step alone.
        card_button.on_click = [bm, n] {
            bm->ButtonLevelSelect(n);
            press_level_description(*bm, n);
        };
        Object& c = card_button.object();
        styled_label(c, "LevelNumber" + std::to_string(n), top_left, {40, -30}, {70, 50}, std::to_string(n), 44,
                     amber, TextAlign::middle_left);
        styled_label(c, names::level_species_text(n), top_left, {142, -30}, {150, 40}, target_species(n), 15, cream,
                     TextAlign::middle_right);
        styled_label(c, "LevelObjective" + std::to_string(n), bottom_centre, {0, 36}, {204, 60},
                     one_line(AutoType::ObjectiveOf(n)), 16, muted, TextAlign::middle_center);
        // A locked card is dimmed, with a padlock badge between its number and its objective.
        auto& lock = card_lock(c, names::level_lock(n), centre, {0, 4}, {60, 60});
        // The three lists grow together, so index n - 1 means level n in each of them. Adding a
        // card to one list and not the others would shift the locks or the frame against the
        // cards.
        menu._go_levelsButton.emplace_back(c);
        menu._go_levelInnerImage.emplace_back(lock.object());
        follow.cards.emplace_back(card_button);
    }
    // Starts empty; the text belongs to the level that is picked, and the menu keeps the handle to
    // it.
    menu._t_descriptions = styled_label(screen, names::level_description_text, bottom_centre, {0, 125}, {640, 70}, "",
                                        28, cream);
    icon_button(screen, names::start_mission_button, bottom_right, {-190, 58}, {320, 80}, "START HUNT", "icon_play",
                [bm] { bm->StartMission(); });
    auto& arrow = widget<engine::Image>(screen, names::start_arrow, bottom_right, {-390, 58}, {44, 44});
    arrow.sprite = "icon_right";
    arrow.color = amber;
    arrow.raycast_target = false;
    // The tween sets whole positions, so it repeats the arrow's height of 58. With another value
    // the arrow would leave the start button's line. It swings 22 sideways, about the place it was
    // built at.
    auto& bob = arrow.object().add_component<engine::PositionTween>();
    bob.from = {-400.0f, 58.0f, 0.0f};
    bob.to = {-378.0f, 58.0f, 0.0f};
    bob.duration = 0.45f;
    bob.use_real_time = true;
    arrow.object().add_component<TweenStoper>()._TP = bob;
    icon_button(screen, names::level_selection_back_button, bottom_left, {140, 58}, {220, 80}, "BACK", "icon_left",
                [pm] { pm->OpenMainMenu(); });
}

// Has to run after build_level_selection, since it reads that screen from the PanelManager without
// a test. It fills rig.city_menu, a different buttonManager from the hunts', so cards, locks and
// description of the two campaigns stay in separate lists.
void build_city_selection(FrontEndRig& rig) {
    buttonManager& menu = *rig.city_menu;
    Handle<buttonManager> bm(menu);
    Handle<PanelManager> pm(*rig.panels);
    Object& hunts = *rig.panels->_go_panel_levelScreen;
    Object& screen = popping_panel(*rig.canvas, names::city_selection_panel, {0.03f, 0.04f, 0.06f, 0.84f});
    screen.set_active(false);
    const Handle<Object> hunts_panel(hunts);
    const Handle<Object> city_panel(screen);
    // The hunts' screen opens the city's, and the city's goes back to it.
    icon_button(hunts, names::city_missions_button, bottom_left, {390, 58}, {220, 80}, "CITY", "icon_right",
                [hunts_panel, city_panel] {
                    hunts_panel->set_active(false);
                    city_panel->set_active(true);
                });
    styled_label(screen, "CitySelectionTitle", top_left, {330, -55}, {560, 70}, "CITY", 46, amber,
                 TextAlign::middle_left);

    auto& frame = widget<engine::Image>(screen, "SelectedCityMissionFrame", centre, {0, 0}, {244, 152});
    frame.style = engine::Image::Style::glow;
    frame.color = amber;
    frame.raycast_target = false;
    auto& follow = frame.object().add_component<SelectedLevelFrame>();
    follow._bm = bm;
    // The count comes from the campaign and the text from city_table, so the table needs a row for
    // each number up to that count.
    for (int n = 1; n <= campaign_levels(campaign::city); ++n) {
        const int column = (n - 1) % 5;
        const int row = (n - 1) / 5;
        // Same five columns as the hunts, with taller cards and a wider row pitch. Mission 8 is
        // column 2, row 1, at x = 0 and y = -10. A height of 138 in a pitch of 150 leaves 12
        // between rows.
        const Vec2 at{-480.0f + 240.0f * static_cast<float>(column), 140.0f - 150.0f * static_cast<float>(row)};
        auto& card_button = widget<engine::Button>(screen, names::city_mission_button(n), centre, at, {224, 138});
        card_button.color = button_tint;
        // A card shows its mission; the start button plays the one shown.
        card_button.on_click = [bm, n] { press_level_description(*bm, n); };
        Object& c = card_button.object();
        styled_label(c, "CityMissionNumber" + std::to_string(n), top_left, {40, -30}, {70, 50}, std::to_string(n), 44,
                     amber, TextAlign::middle_left);
        // The box is taller and the type smaller than on a hunt's card, which gives the objective
        // more lines.
        styled_label(c, "CityMissionObjective" + std::to_string(n), bottom_centre, {0, 44}, {208, 84},
                     one_line(city_row(n).objective.c_str()), 14, muted, TextAlign::middle_center);
        // The padlock sits in the card's corner, clear of its objective.
        auto& lock = card_lock(c, names::city_mission_lock(n), top_right, {-38, -32}, {44, 44});
        // As on the hunts' screen, index n - 1 stands for mission n in all three lists.
        menu._go_levelsButton.emplace_back(c);
        menu._go_levelInnerImage.emplace_back(lock.object());
        follow.cards.emplace_back(card_button);
    }
    menu._t_descriptions = styled_label(screen, names::city_description_text, bottom_centre, {0, 150}, {760, 120}, "",
                                        24, cream);
    // The loading panel comes up before the mission is started, so it is already active when
    // loading begins. It is tested because this menu may have no loading panel set; the mission
    // starts either way.
    icon_button(screen, names::start_city_mission_button, bottom_right, {-190, 58}, {320, 80}, "START",
                "icon_play", [bm] {
                    if (bm->loadingPanel) bm->loadingPanel->set_active(true);
                    bm->Play_From_levelScreen_btn();
                });
    icon_button(screen, names::city_hunts_button, bottom_left, {140, 58}, {220, 80}, "HUNTS", "icon_left",
                [hunts_panel, city_panel] {
                    city_panel->set_active(false);
                    hunts_panel->set_active(true);
                });
}

// Needs build_main_menu to have run, since the last lines use its panel and its settings button.
// Changes go from a control to the SettingsPanel through its handle, and the panel holds handles
// back to the sliders, value texts and quality buttons built here.
void build_settings(FrontEndRig& rig) {
    Handle<PanelManager> pm(*rig.panels);
    Object& screen = popping_panel(*rig.canvas, names::settings_panel, {0.02f, 0.04f, 0.03f, 0.86f});
    screen.set_active(false);
    auto& settings = screen.add_component<SettingsPanel>();
    Handle<SettingsPanel> sp(settings);
    styled_label(screen, "SettingsTitle", top_left, {330, -55}, {560, 70}, "SETTINGS", 46, amber,
                 TextAlign::middle_left);
    engine::Image& body = card(screen, "SettingsCard", centre, {0, 10}, {760, 470});
    Object& c = body.object();

    // Builds one row of caption, slider and value. The slider is returned and the value's text
    // goes out through value_text, so a single call fills two fields of the SettingsPanel.
    const auto slider_row = [&](const char* name, const char* caption, float y, float lo, float hi,
                                std::function<void(float)> changed, engine::Handle<engine::Text>& value_text) {
        styled_label(c, std::string(name) + "Caption", top_left, {170, y}, {280, 50}, caption, 26, cream,
                     TextAlign::middle_left);
        auto& s = widget<engine::Slider>(c, name, top_left, {455, y}, {300, 44});
        s.set_range(lo, hi);
        s.whole_numbers = true;
        s.color = amber;
        // Attached after the range is set, so that setting the range cannot call the panel while
        // its handles are still being filled.
        s.on_value_changed = std::move(changed);
        // Starts empty, since the row does not know how its setting is written out. The text is
        // left to the holder of this handle.
        value_text = styled_label(c, std::string(name) + "Value", top_left, {665, y}, {100, 50}, "", 24, amber);
        return Handle<engine::Slider>(s);
    };
    settings._sli_musicVolume = slider_row(names::music_volume_slider, "MUSIC", -60, 0, PlayerSettings::max_volume,
                                           [sp](float v) { sp->MusicVolumeChanged(v); }, settings._t_musicVolume);
    settings._sli_effectsVolume = slider_row(names::effects_volume_slider, "EFFECTS", -135, 0,
                                             PlayerSettings::max_volume, [sp](float v) { sp->EffectsVolumeChanged(v); },
                                             settings._t_effectsVolume);
    settings._sli_lookSensitivity = slider_row(
        names::look_sensitivity_slider, "LOOK SPEED", -210, PlayerSettings::min_sensitivity,
        PlayerSettings::max_sensitivity, [sp](float v) { sp->LookSensitivityChanged(v); }, settings._t_lookSensitivity);
    // Built without a caption. Its label, taken as the button's first child, goes to the
    // SettingsPanel, so the panel can write the current state into it.
    auto& invert = button(c, names::invert_look_button, top_left, {380, -290}, {640, 60}, "", [sp] { sp->ToggleInvertLook(); });
    invert.color = button_tint;
    settings._t_invertLook = invert.object().child(0).get_component<engine::Text>();
    styled_label(c, "GraphicsCaption", top_left, {170, -375}, {280, 50}, "GRAPHICS", 26, cream, TextAlign::middle_left);
    // The level is captured by value, so the three buttons share this code and differ in what they
    // send. Centres 150 apart and a width of 140 leave 10 between them.
    const auto quality = [&](const char* name, const char* caption, float x, GraphicsQuality q) {
        auto& b = button(c, name, top_left, {x, -375}, {140, 56}, caption, [sp, q] { sp->ChooseGraphicsQuality(q); });
        return Handle<engine::Button>(b);
    };
    settings._btn_qualityLow = quality(names::graphics_low_button, "LOW", 385, GraphicsQuality::low);
    settings._btn_qualityMedium = quality(names::graphics_medium_button, "MEDIUM", 535, GraphicsQuality::medium);
    settings._btn_qualityHigh = quality(names::graphics_high_button, "HIGH", 685, GraphicsQuality::high);

    Handle<Object> screen_handle(screen);
    // Hides this screen itself before asking the PanelManager for the main menu. The PanelManager
    // is not given the settings screen here, so it has no handle from this function to hide it
    // with.
    icon_button(screen, names::settings_back_button, bottom_left, {140, 58}, {220, 80}, "BACK", "icon_left",
                [screen_handle, pm] {
                    screen_handle->set_active(false);
                    pm->OpenMainMenu();
                });
    // The main menu's settings button opens this screen over the backdrop.
    Handle<Object> main_handle(*rig.panels->_go_panel_MainMenu);
    // Replaces the empty action the button was built with. The handles are captured by value
    // because the rig's pointers are needed while building, not when the button is pressed. The
    // main menu is hidden before the settings show.
    rig.settings_button->on_click = [screen_handle, main_handle] {
        main_handle->set_active(false);
        screen_handle->set_active(true);
    };
}

// Hands two full screens to the PanelManager, both inactive until someone shows them. The loading
// screen's backdrop is slightly see-through, at 0.9, so what lies behind it still shows faintly.
void build_splash_and_loading(FrontEndRig& rig) {
    Object& loading = popping_panel(*rig.canvas, names::loading_screen, {0.01f, 0.02f, 0.015f, 0.9f});
    loading.set_active(false);
    rig.panels->_go_loadingScreen = loading;
    auto& logo = widget<engine::Image>(loading, "LoadingLogo", centre, {0, 70}, {120, 120});
    logo.sprite = "logo";
    logo.raycast_target = false;
    styled_label(loading, "LoadingScreenText", centre, {0, -30}, {800, 70}, "LOADING", 48, amber);
    styled_label(loading, "LoadingScreenTip", centre, {0, -95}, {900, 50},
                 "Hold your breath to steady the scope before you fire.", 24, cream);

    Object& splash = panel(*rig.canvas, names::splash_panel, night);
    splash.set_active(false);
    rig.panels->_go_panel_Splash = splash;
    auto& mark = widget<engine::Image>(splash, "SplashLogo", centre, {0, 110}, {230, 230});
    mark.sprite = "logo";
    mark.raycast_target = false;
    // The splash is built hidden, so the logo's tween is tied to being enabled and plays when the
    // splash is shown, not while it is being built.
    pop_in(mark.object(), 0.6f).play_on_enable = true;
    styled_label(splash, "SplashTitle", centre, {0, -60}, {1000, 110}, "DINO SNIPER", 96, amber);
    styled_label(splash, "SplashTagline", centre, {0, -135}, {1000, 50}, "ONE VALLEY. FIFTEEN HUNTS. ONE SHOT AT A TIME.",
                 26, cream);
    styled_label(splash, "SplashFooter", bottom_centre, {0, 40}, {1000, 40}, "DINO SNIPER STUDIO", 20, muted);
}

}  // namespace game
