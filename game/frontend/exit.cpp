/*
 * Keeps one exit confirmation across scenes and opens its panel on Escape or on request.
 */
#include "game/frontend/exit.h"

#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/mission/gunCustom.h"

// The word class is needed because the C library function exit hides the type's name here.
engine::Handle<class exit> exit::instanc;

void exit::on_start() {
    if (instanc) {
        world().destroy(object());
        // Returning here keeps the duplicate from replacing instanc.
        return;
    }
    instanc = engine::Handle<exit>(*this);
    world().dont_destroy_on_load(object());
}

void exit::update() {
    if (!input().key_down(engine::Key::escape)) return;
    // A gunCustom in the world marks a level.
    if (world().find_first<gunCustom>()) return;
    ExitCall();
}

void exit::ExitCall() { ExitPanel->set_active(true); }

void exit::Quit() { engine::application().request_quit(); }
