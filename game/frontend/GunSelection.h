#pragma once
// The gun shop: shows one rifle model at a time, browses the rifles left and
// right, shows the price and numbers of the rifle on display, buys it with
// coins and equips an owned rifle. Rifles are known by their id 0...7, the
// index in the shop's lists; rifle 0 is always owned. What it changes (coins,
// ownership, the equipped id) is written to the progress store at once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Text;
}
class buttonManager;

class GunSelection : public engine::Component {
    ENGINE_COMPONENT(GunSelection)
public:
    // Price in coins of each rifle, by id.
    std::vector<std::int32_t> _arr_GunPrices;
    // Display model of each rifle, by id.
    std::vector<engine::Handle<engine::Object>> _arr_guns;
    // The rifle on display.
    std::int32_t i_CurrentGunID = 0;
    engine::Handle<engine::Object> _go_leftBtn;
    engine::Handle<engine::Object> _go_RightBtn;
    engine::Handle<engine::Object> _EquipedBtn;
    engine::Handle<engine::Object> _buyBtn;
    engine::Handle<engine::Text> _txt_currentGunPrice;
    engine::Handle<engine::Object> _go_OutOfMoneyPanel;
    // Asked to refresh its coin displays after a purchase.
    engine::Handle<buttonManager> _bm;

    // What a player compares, by id: the rifle's name and its numbers (zoom
    // steps, fire rate, magazine); shown in these texts when given.
    std::vector<std::string> _arr_GunNames;
    std::vector<std::string> _arr_GunDetails;
    engine::Handle<engine::Text> _txt_GunName;
    engine::Handle<engine::Text> _txt_GunDetails;
    // Shown over the rifle that is equipped.
    engine::Handle<engine::Object> _go_EquipedBadge;
    // The 3D stand the models turn on: shown while the shop is.
    engine::Handle<engine::Object> _go_GunShowroom;

    // Whenever the shop opens: rifle 0 on display.
    void HideAllShowFirst();
    void LeftBtnGunSelect();
    void RighttBtnGunSelect();
    void BuyGunOfThisID();
    void EquipedThisGun();
    // Buy for a rifle not owned, equip for an owned one not equipped, neither for the equipped one.
    void BuyEquipedButtontoggledAccordingly();

private:
    void on_enable() override;
    void on_disable() override;
    void ShowOnly(std::int32_t id);
    // The price, name and numbers of the rifle on display.
    void ShowDetails();
    // The price of rifle `id`, or nothing (with a warning) when the price list has none.
    bool PriceOf(std::int32_t id, std::int32_t& price) const;
};
