/*
 * Polls the store's saving state at start and on every update, and switches the line and its
 * backdrop to match.
 */
#include "game/progress/SavingNotice.h"

#include "engine/core/wiring.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/playerUtilityStore.h"

void SavingNotice::on_start() { Refresh(); }

void SavingNotice::update() { Refresh(); }

void SavingNotice::Refresh() {
    // Without the line, the backdrop is left untouched too.
    if (!_t_Notice) return;
    const bool shown = !playerUtilityStore::IsProgressBeingSaved();
    _t_Notice->set_enabled(shown);
    if (_img_Backdrop) _img_Backdrop->set_enabled(shown);
}

void SavingNotice::check_wiring(engine::Wiring& wiring) const { wiring.required("_t_Notice", _t_Notice); }
