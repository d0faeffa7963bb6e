#include "game/scenes/LevelDressing.h"

#include "content/city.h"
#include "content/sniper_hide.h"
#include "content/terrain.h"
#include "content/valley.h"
#include "engine/core/scene.h"
#include "game/actors/DamageManager.h"

void LevelDressing::on_enable() {
    if (dressed) return;
    dressed = true;
    // The animals and the waypoints they wander to, before the valley adds its own objects.
    std::vector<engine::Object*> grounded;
    for (int i = 0; i < object().child_count(); ++i) {
        engine::Object& child = object().child(i);
        if (child.get_component<DamageManager>() || child.compare_tag("WayPoints")) grounded.push_back(&child);
    }
    // A city district kept from a mission would only take memory here.
    content::forget_kept_city();
    const content::ValleyBuild valley = content::build_valley(object().scene(), &object(), seed, keep_clear);
    game::add_valley_hit_zones(valley, surfaces);
    for (engine::Object* on_ground : grounded) {
        engine::Vec3 p = on_ground->transform().position();
        p.y = content::height_at(*valley.terrain, p.x, p.z);
        on_ground->transform().set_position(p);
    }
    if (sniper_spot) {
        const engine::Vec3 spot = valley.terrain->sniper_spot;
        sniper_spot->transform().set_position({spot.x, spot.y + content::hide_deck_height, spot.z});
    }
}
