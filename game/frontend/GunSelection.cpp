/*
 * Drives the shop from one index, i_CurrentGunID: the arrow handlers move it, and the model,
 * arrows, buttons and texts are then refreshed to match. Opening the shop resets the index to 0.
 * Buying and equipping act on the rifle at that index and write to the progress store, after which
 * the buttons are worked out again from what is stored. PriceOf stands between the price list and
 * its users, so a rifle without a price can be shown but not bought.
 */
#include "game/frontend/GunSelection.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/frontend/buttonManager.h"
#include "game/progress/playerUtilityStore.h"
#include "game/progress/rifle_ownership.h"

void GunSelection::on_enable() {
    if (_go_GunShowroom) _go_GunShowroom->set_active(true);
    HideAllShowFirst();
}

void GunSelection::on_disable() {
    if (_go_GunShowroom) _go_GunShowroom->set_active(false);
}

void GunSelection::HideAllShowFirst() {
    ShowOnly(0);
    i_CurrentGunID = 0;
    // Back at rifle 0 there is nothing to the left and everything to the right,
    // however the shop was left last time.
    _go_leftBtn->set_active(false);
    _go_RightBtn->set_active(_arr_guns.size() > 1);
    BuyEquipedButtontoggledAccordingly();
    ShowDetails();
}

// Hides every model first, so an id outside the list leaves the stand empty.
void GunSelection::ShowOnly(std::int32_t id) {
    for (const auto& model : _arr_guns) model->set_active(false);
    if (id >= 0 && static_cast<std::size_t>(id) < _arr_guns.size()) _arr_guns[static_cast<std::size_t>(id)]->set_active(true);
}

void GunSelection::LeftBtnGunSelect() {
    if (i_CurrentGunID > 0) {
        --i_CurrentGunID;
        _go_RightBtn->set_active(true);
        ShowOnly(i_CurrentGunID);
        if (i_CurrentGunID == 0) _go_leftBtn->set_active(false);
        BuyEquipedButtontoggledAccordingly();
    }
    engine::log::info("On Left : " + std::to_string(i_CurrentGunID));
    ShowDetails();
}

void GunSelection::RighttBtnGunSelect() {
    // The size is made signed before subtracting: an empty list gives -1 and the test below fails,
    // where an unsigned size would wrap to a huge number.
    const auto last = static_cast<std::int32_t>(_arr_guns.size()) - 1;
    if (i_CurrentGunID < last) {
        ++i_CurrentGunID;
        _go_leftBtn->set_active(true);
        ShowOnly(i_CurrentGunID);
        // With 8 rifles, stepping from 6 reaches 7, the last id, and the right arrow goes away;
        // stepping left brings it back.
        if (i_CurrentGunID == last) _go_RightBtn->set_active(false);
        BuyEquipedButtontoggledAccordingly();
    }
    engine::log::info("On Left : " + std::to_string(i_CurrentGunID));
    ShowDetails();
}

bool GunSelection::PriceOf(std::int32_t id, std::int32_t& price) const {
    // The negative test comes first because the cast would turn -1 into a huge index. On failure
    // `price` keeps the caller's value.
    if (id < 0 || static_cast<std::size_t>(id) >= _arr_GunPrices.size()) {
        engine::log::warning("The gun shop has no price for rifle " + std::to_string(id) + " (" +
                             std::to_string(_arr_GunPrices.size()) + " prices for " + std::to_string(_arr_guns.size()) +
                             " rifles); it cannot be bought");
        return false;
    }
    price = _arr_GunPrices[static_cast<std::size_t>(id)];
    return true;
}

void GunSelection::ShowDetails() {
    std::int32_t price = 0;
    _txt_currentGunPrice->text = PriceOf(i_CurrentGunID, price) ? std::to_string(price) : "-";
    const auto at = static_cast<std::size_t>(i_CurrentGunID);
    if (_txt_GunName) _txt_GunName->text = at < _arr_GunNames.size() ? _arr_GunNames[at] : "";
    if (_txt_GunDetails) _txt_GunDetails->text = at < _arr_GunDetails.size() ? _arr_GunDetails[at] : "";
}

void GunSelection::BuyGunOfThisID() {
    std::int32_t price = 0;
    if (!PriceOf(i_CurrentGunID, price)) return;
    engine::log::info("Price of rifle " + std::to_string(i_CurrentGunID) + " : " + std::to_string(price));
    // Subtracting a negative price would add coins: at -50 the balance would grow by 50, and the
    // balance test below would let it through.
    if (price < 0) {
        engine::log::warning("Rifle " + std::to_string(i_CurrentGunID) + " has a negative price (" +
                             std::to_string(price) + "); it cannot be bought");
        return;
    }
    // A balance equal to the price is enough: 500 coins buy a rifle at 500 and leave 0.
    const int coins = playerUtilityStore::GetTotalCoinsYouHave();
    // Also a balance a damaged store left negative: the coins never go below 0.
    if (coins < price) {
        _go_OutOfMoneyPanel->set_active(true);
        return;
    }
    {
        // Paid and owned together, or neither.
        const playerUtilityStore::Transaction purchase;
        playerUtilityStore::AddTotalCoinsYouHave(-price);
        rifle_ownership::set_owned(i_CurrentGunID);
    }
    // Called after the block has closed, so the transaction has ended before the coin displays are
    // refreshed.
    _bm->UpdateTotalCoins();
    engine::log::info("purchasing this id : " + std::to_string(i_CurrentGunID));
    BuyEquipedButtontoggledAccordingly();
}

void GunSelection::EquipedThisGun() {
    // Ownership is tested here as well, so equipping does not depend on which button happens to be
    // visible.
    if (!rifle_ownership::owned(i_CurrentGunID)) {
        engine::log::warning("Rifle " + std::to_string(i_CurrentGunID) + " is not owned; it cannot be equipped");
        return;
    }
    playerUtilityStore::SetCurrentEquipedGunID(i_CurrentGunID);
    BuyEquipedButtontoggledAccordingly();
}

void GunSelection::BuyEquipedButtontoggledAccordingly() {
    const std::int32_t id = i_CurrentGunID;
    // Ids beyond the ownership range leave the buttons and the badge as they were.
    if (id < 0 || id >= rifle_ownership::rifle_ids) return;
    const bool owned = rifle_ownership::owned(id);
    // Equipped requires owned, so a stored equipped id for a rifle that is not owned still shows
    // the buy button and no badge.
    const bool equipped = owned && playerUtilityStore::GetCurrentEquipedGunID() == id;
    _buyBtn->set_active(!owned);
    _EquipedBtn->set_active(owned && !equipped);
    if (_go_EquipedBadge) _go_EquipedBadge->set_active(equipped);
}
