/*
 * Builds the part of a mission scene that both campaigns share and hands it back as a MissionScene
 * full of handles. build_mission_scene runs first to last: managers, action camera, player rig
 * with its rifles, sound, then the canvas and its panels. The mission controller is the hub, as
 * the panel builders store their panels and widgets in its fields and their buttons call back into
 * it. Order matters because builders copy handles out of the rig and the controller when they run,
 * so a handle set too late is copied empty. build_level_object stands apart, for callers that add
 * their own levels.
 */
#include "game/scenes/mission_scene.h"

#include <functional>
#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_pad.h"
#include "engine/ui/tween.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Environment.h"
#include "game/bullet/KillReplay.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/buttonManager.h"
#include "game/mission/AutoType.h"
#include "game/mission/LevelDesign.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelSelector.h"
#include "game/mission/LevelWiseCustomization.h"
#include "game/mission/gunCustom.h"
#include "game/progress/rifle_ownership.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/scenes/action_camera.h"
#include "game/scenes/bullet_template.h"
#include "game/scenes/level_descriptions.h"
#include "game/scenes/mission_hud_build.h"
#include "game/scenes/rifles.h"
#include "game/scenes/saving_notice_build.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/scope_hit_marker.h"
#include "game/scenes/sound_manager_build.h"
#include "game/scenes/ui_build.h"

namespace game {

namespace {
using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using namespace ui_build;

// Needs rig.selector to be set already, since the OK button copies that handle here. In return it
// fills rig.briefing with the typer that sits on the story text's own object.
void build_briefing(Object& canvas, gunCustom& mission, MissionScene& rig) {
    Object& brief = panel(canvas, game::names::briefing_panel, {0.0f, 0.0f, 0.0f, 0.55f});
    mission._panelbrief = brief;
    label(brief, "BriefTitle", top_centre, {0, -120}, {900, 60}, "MISSION", 44);
    auto& story = label(brief, game::names::brief_text, centre, {0, 40}, {1000, 200}, "", 40);
    auto& typer = story.object().add_component<AutoType>();
    typer._t_txt = story;
    rig.briefing = typer;
    Handle<gunCustom> m(mission);
    Handle<LevelSelector> selector = rig.selector;
    // The button captures handles by value. The rig is a local of build_mission_scene and is
    // returned by value, so a captured reference to it would dangle by the time OK is pressed.
    auto& ok = button(brief, game::names::ok_brief_button, centre, {0, -170}, {220, 90}, "OK", [m, selector] {
        selector->closeTutorial();
        m->OpenInGamePanel();
        // The countdown is started from this press, so reading the briefing costs none of the
        // mission's time.
        m->start_routine("ShowRemainingTime", m->ShowRemainingTime());
    });
    mission._btn_OkBriefButton = ok;
}

// Needs rig.player to be built, because wire_controls and the readouts take their handles from it.
// The widgets are stored on the mission as they are made, and the zoom readout comes last of the
// readouts as it needs both the slider and the MissionHud.
void build_in_game(Object& canvas, gunCustom& mission, MissionScene& rig) {
    Object& in_game = canvas.scene().create_object(game::names::in_game_panel, &canvas);
    // This image is fully transparent and takes no touches. It spans the canvas so that the
    // children's anchors are measured against the whole screen.
    auto& root_widget = in_game.add_component<engine::Image>();
    root_widget.anchor_min = stretch.min;
    root_widget.anchor_max = stretch.max;
    root_widget.size = {0, 0};
    root_widget.color = {0, 0, 0, 0};
    root_widget.raycast_target = false;
    mission._panelInGame = in_game;

    auto& crosshair = widget<engine::Image>(in_game, "Crosshair", centre, {0, 0}, {64, 64});
    crosshair.sprite = "crosshair";
    crosshair.style = engine::Image::Style::square;
    crosshair.raycast_target = false;
    mission._go_Crosshiar = crosshair.object();
    auto& scope = widget<engine::Image>(in_game, "Scope", stretch, {0, 0}, {0, 0});
    scope.sprite = "scope";
    scope.style = engine::Image::Style::scope;
    scope.raycast_target = false;
    mission._go_Scope = scope.object();

    // Dragging anywhere left of the controls turns the view.
    auto& pad = widget<engine::TouchPad>(in_game, game::names::look_pad, {{0.0f, 0.0f}, {0.72f, 0.86f}}, {0, 0}, {0, 0});
    pad.button_name = "LeftTouchPad";

    Handle<gunCustom> m(mission);
    // The click handler is left empty here, as it is for the breath button below. wire_controls
    // fills in a click for firing, and a press and a release for the breath.
    auto& fire = button(in_game, game::names::shoot_button, bottom_right, {-130, 140}, {170, 170}, "FIRE", {});
    mission._btn_shootButton = fire;
    auto& breath = button(in_game, game::names::hold_breath_button, bottom_right, {-300, 90}, {130, 130}, "BREATH", {});
    wire_controls(rig.player, fire, breath, pad);
    // The slider moves in whole steps. Its callback drops the new value, as SliderZooming takes no
    // argument; the mission gets the slider itself through the handle stored below.
    auto& zoom = widget<engine::Slider>(in_game, game::names::zoom_slider, bottom_centre, {-30, 60}, {420, 50});
    zoom.whole_numbers = true;
    zoom.on_value_changed = [m](float) { m->SliderZooming(); };
    mission._sli_zoominglsider = zoom;
    button(in_game, game::names::pause_button, top_right, {-60, -60}, {90, 90}, "II", [m] { m->Paused_Btn(); });

    MissionHud& readouts = build_hud_readouts(in_game, mission, rig.player.look);
    build_zoom_readout(in_game, zoom, readouts);

    // Stretched over the whole panel, so it must not take touches or it could come between the
    // finger and the controls. It rests at alpha 0 and shows only when the flash below raises it.
    auto& damage = widget<engine::Image>(in_game, "HealthImage", stretch, {0, 0}, {0, 0});
    damage.color = {0.8f, 0.0f, 0.0f, 0.0f};
    damage.raycast_target = false;
    auto& flash = damage.object().add_component<engine::AnimationController>();
    // A red flash that fades out over the state's length.
    flash.add_state("playerHealthAnim", 0.6f, false, [](Object& root, float phase) {
        // Alpha falls in a straight line with the phase: 0.6 at phase 0, 0.3 at 0.5 and 0 at 1, so
        // the image ends as invisible as it began. The image is looked up on the animated object,
        // so nothing needs capturing.
        if (auto* image = root.get_component<engine::Image>()) image->color.a = 0.6f * (1.0f - phase);
    });
    // Switched off at the start so that the red flash does not play as the scene opens.
    flash.set_enabled(false);
    mission.healthImage = flash;
    build_hit_marker(in_game);
}

// Needs mission._AS_ActionCamera to be set, as the kill replay copies it. It also sets
// mission._panelFade, which build_mission_scene passes on to the menu afterwards.
void build_result_panels(Object& canvas, gunCustom& mission) {
    Handle<gunCustom> m(mission);
    Object& paused = panel(canvas, game::names::pause_panel, {0, 0, 0, 0.6f});
    mission._panelPaused = paused;
    label(paused, "PausedTitle", top_centre, {0, -140}, {600, 80}, "PAUSED", 56);
    button(paused, game::names::resume_button, centre, {0, 80}, {300, 80}, "RESUME", [m] { m->Resume_btn(); });
    button(paused, "PauseRestartButton", centre, {0, -20}, {300, 80}, "RESTART", [m] { m->Restart_Btn(); });
    button(paused, "PauseLevelsButton", centre, {0, -120}, {300, 80}, "LEVELS", [m] { m->LevelSelection_btn(); });
    button(paused, "PauseMainMenuButton", centre, {0, -220}, {300, 80}, "MAIN MENU", [m] { m->MainMenu_Btn(); });

    Object& complete = panel(canvas, game::names::level_complete_panel, {0.0f, 0.12f, 0.0f, 0.7f});
    mission._panellevelcomplete = complete;
    label(complete, "CompleteTitle", top_centre, {0, -80}, {800, 80}, "MISSION COMPLETE", 56);
    build_completion_score(complete, mission);
    button(complete, game::names::next_button, centre, {0, -60}, {300, 80}, "NEXT", [m] { m->NextBtn(); });
    button(complete, "CompleteRestartButton", centre, {0, -160}, {300, 80}, "PLAY AGAIN", [m] { m->Restart_Btn(); });
    // Watch the kill shot again, through the bullet camera.
    auto& replay = mission.object().add_component<KillReplay>();
    // The replay component sits on the mission's object, not on the completion panel, so switching
    // the panel off does not touch it. Component and button refer to each other: the component is
    // made first so that the button can capture its handle, then it receives the button's object.
    replay.Mission = m;
    replay.ActionCam = mission._AS_ActionCamera;
    Handle<KillReplay> r(replay);
    replay.ReplayButton =
        button(complete, game::names::kill_replay_button, centre, {340, -60}, {300, 80}, "WATCH THE SHOT",
               [r] { r->Replay(); })
            .object();
    button(complete, "CompleteMainMenuButton", centre, {0, -260}, {300, 80}, "MAIN MENU", [m] { m->MainMenu_Btn(); });

    Object& failed = panel(canvas, game::names::level_failed_panel, {0.15f, 0.0f, 0.0f, 0.7f});
    mission._panellevelfailed = failed;
    label(failed, "FailedTitle", top_centre, {0, -140}, {800, 80}, "MISSION FAILED", 56);
    mission._t_YouKilledCivilian = label(failed, game::names::fail_reason_text, centre, {0, 60}, {900, 60}, "", 36);
    build_failure_reason(failed, mission);
    button(failed, "FailedRestartButton", centre, {0, -60}, {300, 80}, "RETRY", [m] { m->Restart_Btn(); });
    button(failed, "FailedMainMenuButton", centre, {0, -160}, {300, 80}, "MAIN MENU", [m] { m->MainMenu_Btn(); });

    Object& fade = panel(canvas, "FadePanel", {0, 0, 0, 0.45f});
    // The fade covers the screen but lets touches through to what lies beneath. The lookup is used
    // unchecked, so it relies on panel() having put an Image on the object.
    fade.get_component<engine::Image>()->raycast_target = false;
    auto& fade_tween = fade.add_component<engine::OpenCloseTween>();
    // Closed and open scale are equal, so the tween never changes the panel's size.
    fade_tween.closed_scale = Vec3(1.0f);
    fade_tween.open_scale = Vec3(1.0f);
    mission._panelFade = fade;

    Object& main_menu = panel(canvas, "MainMenuPanel", {0, 0, 0, 0.9f});
    label(main_menu, "MainMenuLoadingText", centre, {0, 0}, {600, 80}, "LOADING...", 48);
    mission._panelmainmenu = main_menu;
}

// The valley's hunts by number, each pressed to start it in the level
// scene; or the city's missions, each pressed to load its own scene.
void build_level_selection(Object& canvas, gunCustom& mission, buttonManager& menu, campaign of) {
    Handle<gunCustom> m(mission);
    Handle<buttonManager> bm(menu);
    Object& screen = panel(canvas, "LevelSelectionPanel", {0.05f, 0.08f, 0.12f, 0.92f});
    mission._panellevelscreen = screen;
    label(screen, "LevelSelectionTitle", top_centre, {0, -80}, {800, 70},
          of == campaign::city ? "SELECT MISSION" : "SELECT LEVEL", 48);
    // Level numbers start at 1, so one is taken off before they are split into columns and rows of
    // five.
    for (int n = 1; n <= campaign_levels(of); ++n) {
        const int column = (n - 1) % 5;
        const int row = (n - 1) / 5;
        // Columns are 180 apart and rows 130 apart, going down. Level 7 has column 1 and row 1 and
        // lands at (-180, 0); level 15 has column 4 and row 2 and lands at (360, -130).
        const Vec2 at{-360.0f + 180.0f * static_cast<float>(column), 130.0f - 130.0f * static_cast<float>(row)};
        // The number is captured by value, so a button keeps its own level after the loop moves
        // on.
        std::function<void()> press = [bm, n] {
            bm->ButtonLevelSelect(n);
            bm->StartMission();
        };
        if (of == campaign::city)
            press = [bm, n] {
                // The mission is chosen first, then played, the same order as in the valley's
                // handler above.
                press_level_description(*bm, n);
                bm->Play_From_levelScreen_btn();
            };
        auto& level_button =
            button(screen, "LevelButton" + std::to_string(n), centre, at, {140, 110}, std::to_string(n), press);
        auto& lock = engine_image(level_button.object(), "LevelLock" + std::to_string(n), stretch);
        lock.sprite = "lock";
        lock.style = engine::Image::Style::badge;
        lock.color = {0, 0, 0, 0.6f};
        // Button and lock are added in the same pass, so one index means the same level in both
        // lists: level n is at n - 1.
        menu._go_levelsButton.emplace_back(level_button.object());
        menu._go_levelInnerImage.emplace_back(lock.object());
    }
    menu._t_descriptions = label(screen, "LevelDescriptionText", bottom_centre, {0, 150}, {900, 60}, "", 28);
    button(screen, "LevelSelectionCloseButton", top_right, {-70, -70}, {100, 100}, "X",
           [m] { m->ClosedbuttonInLevelScreen(); });
    Object& loading = panel(canvas, "LoadingPanel", {0, 0, 0, 0.95f});
    label(loading, "LoadingText", centre, {0, 0}, {600, 80}, "LOADING...", 48);
    // The one panel this code switches off itself; the others are left as they were created, for
    // the controllers that hold their handles.
    loading.set_active(false);
    menu.loadingPanel = loading;
}

}  // namespace

engine::Object& build_level_object(engine::Scene& scene, engine::Object& levels, const LevelNumbers& level,
                                   engine::Handle<LevelManager> level_manager, engine::Handle<gunCustom> mission) {
    engine::Object& object = scene.create_object("Level" + std::to_string(level.number), &levels);
    // Switched off before the components are added, so they do not sit on an active object while
    // their fields are still unset.
    object.set_active(false);
    auto& design = object.add_component<LevelDesign>();
    design.CurrentLevelNo = level.number;
    design.EnemiesToKillThisLevel = level.kills;
    design.AvailableBullets = level.bullets;
    design.WiningAmount = level.win_amount;
    // The yaw limits go into the fields named for the X angle.
    design.MinimumXAngle = level.min_yaw;
    design.MaximumXAngle = level.max_yaw;
    design._Levelmanager = level_manager;
    design._gunCustom = mission;
    // The wind belongs to the level's own object, so levels do not share one setting.
    object.add_component<AS_Environment>().WindSpeed = level.wind;
    return object;
}

MissionScene build_mission_scene(engine::Scene& scene, const SceneContent& content, campaign of, float time_limit) {
    MissionScene rig;
    Object& managers = scene.create_object("GameManagers");
    auto& level_manager = scene.create_object("LevelManager", &managers).add_component<LevelManager>();
    level_manager._campaign = of;
    rig.level_manager = level_manager;
    // The bullet-follow preset looks the mission controller up by this name.
    auto& mission = scene.create_object("tovinCustomManager", &managers).add_component<gunCustom>();
    rig.mission = mission;
    mission._levelManager = level_manager;
    mission._f_ThisLevelgivenTime = time_limit;
    // Must come before build_result_panels, which copies this handle into the kill replay.
    mission._AS_ActionCamera = build_action_camera(scene);

    // The player's rig stands on the level's sniper spot, holding the eight
    // rifles with the equipped one in hand.
    rig.player = build_player_rig(scene);
    mission._Player = rig.player.root;
    mission._fpsmain = rig.player.pivot;
    mission._fpsController = rig.player.look;
    const std::vector<Handle<Gun>> rifles =
        build_rifles(*rig.player.rifle_parent, build_bullet_template(scene.world()), content);
    // The id is used directly as an index, so it must be at least 0 and below the number of
    // rifles, and build_rifles must return them in id order.
    const auto in_hand = static_cast<std::size_t>(rifle_ownership::rifle_in_hand());
    // The holder keeps the equipped rifle only; the others stay in their racks.
    rig.player.holder->Guns = {rifles[in_hand]};
    mission._gun = rifles[in_hand];
    // All the rifles' objects go in, the equipped one included, in the same order as the rifles
    // themselves.
    for (const auto& rifle : rifles) mission._go_GunMeshes.emplace_back(rifle->object());

    mission._soundManager = build_sound_manager(scene, content);

    Object& canvas_object = scene.create_object("Canvas");
    canvas_object.set_layer(ui_layer);
    ui_build::canvas(canvas_object);
    rig.canvas = &canvas_object;
    // Made before the panels, because the briefing's OK button copies rig.selector while it is
    // being built.
    auto& selector = scene.create_object("LevelSelector", &managers).add_component<LevelSelector>();
    rig.selector = selector;
    auto& menu = scene.create_object("LevelScreenManager", &managers).add_component<buttonManager>();
    menu._campaign = of;
    rig.menu = menu;
    mission._buttonManager = menu;

    build_in_game(canvas_object, mission, rig);
    build_briefing(canvas_object, mission, rig);
    build_result_panels(canvas_object, mission);
    build_level_selection(canvas_object, mission, menu, of);
    build_saving_notice(canvas_object);
    if (of == campaign::city)
        describe_city_missions(menu);
    else
        describe_dinosaur_levels(menu);
    // Can only follow build_result_panels, which creates the fade panel; earlier the handle would
    // still be empty.
    menu._go_fadepanel = mission._panelFade;

    // The valley's levels 11 ... 15 have behaviours of their own; the city's missions do not.
    if (of == campaign::valley) {
        // In a city scene this block is skipped and rig.behaviours stays empty, so code that uses
        // it must allow for that.
        auto& custom = scene.create_object("LevelWiseCustomization", &managers).add_component<LevelWiseCustomization>();
        custom._gunCustom = mission;
        rig.behaviours = custom;
    }
    return rig;
}

}  // namespace game
