// The gun shop: its panel (details card, browse arrows, buy and equip, the
// out-of-money dialog) and the showroom, where the rifle on display turns on
// its stand in front of a camera of its own.

#include <cstdio>
#include <string>

#include "content/mesh_builder.h"
#include "content/rifle_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/GunSelection.h"
#include "game/frontend/PanelManager.h"
#include "game/frontend/Turntable.h"
#include "game/frontend/buttonManager.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/menu_widgets.h"
#include "game/scenes/rifle_table.h"
#include "game/scenes/scene_names.h"

namespace game {

namespace {
using engine::Handle;
using engine::Object;
using engine::TextAlign;
using engine::Vec3;
using namespace ui_build;
using namespace menu_widgets;

// Only the showroom camera draws this layer; the showroom stands far outside the valley.
// Its camera draws after the backdrop's, over it.
constexpr int showroom_layer = 9;
constexpr Vec3 showroom_position{5000.0f, 0.0f, 5000.0f};

// What a player compares between rifles.
std::string details_of(const RifleRow& rifle) {
    char text[160];
    std::snprintf(text, sizeof text, "ZOOM STEPS  %d\nFIRE RATE  %.1f s\nMAGAZINE  %d rounds\n%s",
                  static_cast<int>(rifle.zoom_fovs.size()) - 1, static_cast<double>(rifle.fire_rate), rifle.clip_size,
                  rifle.semi_auto ? "SEMI-AUTOMATIC" : "BOLT ACTION");
    return text;
}

engine::MeshRef stand_mesh() {
    content::MeshBuilder b("GunStand");
    // Dark wood with a thin brass rim, below the magazine of the deepest rifle.
    b.cylinder({0.0f, -0.3f, 0.0f}, {0.0f, -0.24f, 0.0f}, 0.62f, 0.6f, engine::Vec4(0.13f, 0.1f, 0.07f, 1.0f), 40);
    b.cylinder({0.0f, -0.24f, 0.0f}, {0.0f, -0.23f, 0.0f}, 0.6f, 0.58f, engine::Vec4(0.55f, 0.4f, 0.16f, 1.0f), 40);
    return b.share();
}

// The stand, its rifles (one shown at a time) and the camera, inactive until the shop opens.
Object& build_showroom(engine::Scene& scene, GunSelection& shop, const SceneContent& content) {
    Object& room = scene.create_object(names::gun_showroom);
    room.set_layer(showroom_layer);
    room.transform().set_position(showroom_position);
    Object& eye = scene.create_object("GunShowroomCamera", &room);
    // A little to the left of the stand, so the rifle shows right of the details
    // card; the showroom has a sky of its own, so the valley's animal does not
    // stand behind the rifle.
    eye.transform().set_local_position({-0.38f, 0.5f, -3.0f});
    eye.transform().set_local_rotation(engine::math::euler(9.0f, 0.0f, 0.0f));
    auto& camera = eye.add_component<engine::Camera>();
    camera.field_of_view = 30.0f;
    camera.near_clip = 0.1f;
    camera.far_clip = 20.0f;
    camera.depth = 1.0f;
    camera.culling_mask = 1 << showroom_layer;

    Object& stand = scene.create_object("GunStand", &room);
    stand.set_layer(showroom_layer);
    if (content.models) stand.add_component<engine::MeshRenderer>().mesh = stand_mesh();
    Object& turntable = scene.create_object("GunTurntable", &room);
    turntable.add_component<Turntable>().degreesPerSecond = 28.0f;
    for (const RifleRow& rifle : rifle_table()) {
        Object& model = scene.create_object(names::gun_model(rifle.id), &turntable);
        model.set_layer(showroom_layer);
        // The rifle turns about its middle: its origin is at the grip, the barrel along +z.
        model.transform().set_local_position({0.0f, 0.0f, -0.3f});
        if (content.models) model.add_component<engine::MeshRenderer>().mesh = content::rifle_mesh(rifle.id);
        model.set_active(false);
        shop._arr_guns.emplace_back(model);
    }
    room.set_active(false);
    return room;
}
}  // namespace

void build_gun_shop(FrontEndRig& rig) {
    Handle<PanelManager> pm(*rig.panels);
    Object& root = panel(*rig.canvas, names::gun_selection_panel, {0, 0, 0, 0});
    root.get_component<engine::Image>()->raycast_target = false;
    rig.panels->_go_panel_GunSelection = root;
    // Built active so the shop is complete; the panel manager decides when it shows.
    auto& shop = root.add_component<GunSelection>();
    Handle<GunSelection> gs(shop);
    shop._bm = *rig.menu;
    for (const RifleRow& rifle : rifle_table()) {
        shop._arr_GunPrices.push_back(rifle.price);
        shop._arr_GunNames.emplace_back(rifle.name);
        shop._arr_GunDetails.push_back(details_of(rifle));
    }
    shop._go_GunShowroom = build_showroom(root.scene(), shop, rig.content);

    auto& shade = widget<engine::Image>(root, "GunShopShade", {{0.0f, 0.0f}, {0.0f, 1.0f}}, {0, 0}, {520, 0});
    shade.pivot = {0.0f, 0.5f};
    shade.sprite = "menu_shade";
    shade.color = {0.02f, 0.04f, 0.03f, 0.9f};
    shade.raycast_target = false;
    styled_label(root, "GunShopTitle", top_left, {330, -55}, {560, 70}, "GUN SHOP", 46, amber, TextAlign::middle_left);
    rig.menu->_txt_totalcoins3 = coin_counter(root, names::shop_coins_text, top_right, {-150, -50});

    engine::Image& details = card(root, "GunDetailsCard", {{0.0f, 0.5f}, {0.0f, 0.5f}}, {230, 10}, {380, 400});
    Object& d = details.object();
    shop._txt_GunName = styled_label(d, names::gun_name_text, top_centre, {0, -45}, {340, 60}, "", 40, amber);
    shop._txt_GunDetails =
        styled_label(d, names::gun_stats_text, centre, {0, 20}, {320, 170}, "", 24, cream, TextAlign::middle_left);
    auto& coin = widget<engine::Image>(d, "GunPriceCoin", bottom_left, {60, 75}, {44, 44});
    coin.sprite = "coin";
    coin.raycast_target = false;
    shop._txt_currentGunPrice = styled_label(d, names::gun_price_text, bottom_left, {190, 75}, {200, 56}, "", 40,
                                             amber, TextAlign::middle_left);
    auto& badge = widget<engine::Image>(d, names::gun_equipped_badge, bottom_centre, {0, 25}, {200, 40});
    badge.color = {0.2f, 0.55f, 0.25f, 0.95f};
    badge.raycast_target = false;
    styled_label(badge.object(), "GunEquippedText", stretch, {0, 0}, {0, 0}, "EQUIPPED", 22, cream);
    shop._go_EquipedBadge = badge.object();

    shop._go_leftBtn = icon_only_button(root, names::gun_left_button, centre, {-150, 0}, 80, "icon_left",
                                        [gs] { gs->LeftBtnGunSelect(); })
                           .object();
    shop._go_RightBtn = icon_only_button(root, names::gun_right_button, centre, {570, 0}, 80, "icon_right",
                                         [gs] { gs->RighttBtnGunSelect(); })
                            .object();
    shop._buyBtn = icon_button(root, names::buy_gun_button, bottom_centre, {200, 70}, {240, 80}, "BUY", "coin",
                               [gs] { gs->BuyGunOfThisID(); })
                       .object();
    shop._EquipedBtn = icon_button(root, names::equip_gun_button, bottom_centre, {200, 70}, {240, 80}, "EQUIP",
                                   "icon_rifle", [gs] { gs->EquipedThisGun(); })
                           .object();
    icon_button(root, names::gun_shop_back_button, bottom_left, {140, 58}, {220, 80}, "BACK", "icon_left",
                [pm] { pm->OpenMainMenu(); });

    engine::Image* money_card = nullptr;
    Object& broke = dialog(root, names::out_of_money_panel, {600, 300}, &money_card);
    shop._go_OutOfMoneyPanel = broke;
    styled_label(money_card->object(), "OutOfMoneyTitle", top_centre, {0, -60}, {540, 60}, "NOT ENOUGH COINS", 40,
                 amber);
    styled_label(money_card->object(), "OutOfMoneyText", centre, {0, 5}, {520, 70},
                 "Every hunt you win pays coins. Come back when you have enough.", 24, cream);
    Handle<Object> broke_handle(broke);
    button(money_card->object(), names::out_of_money_ok_button, bottom_centre, {0, 55}, {200, 70}, "OK",
           [broke_handle] { broke_handle->set_active(false); })
        .color = button_tint;
    broke.set_active(false);
    root.set_active(false);
}

}  // namespace game
