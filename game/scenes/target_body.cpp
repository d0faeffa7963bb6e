#include "game/scenes/target_body.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/dinosaur.h"
#include "content/dinosaur_sounds.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/capsule_collider.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/Hit_Head.h"
#include "game/scenes/impact_effects.h"
#include "game/mission/gunCustom.h"

namespace game {

namespace {

// Capsules of one species, in the body's own space (+Z is where it faces,
// heights above its feet).
struct Shape {
    float body_radius;
    float body_length;
    float body_height;
    float head_radius;
    float head_forward;
    float head_height;
};

Shape shape_of(Species species) {
    switch (species) {
    case Species::velociraptor: return {0.45f, 2.2f, 1.0f, 0.25f, 1.4f, 1.5f};
    case Species::ankylosaurus: return {1.0f, 5.0f, 1.2f, 0.45f, 3.0f, 1.1f};
    case Species::stegosaurus: return {1.3f, 7.0f, 2.0f, 0.35f, 4.2f, 1.2f};
    case Species::parasaurolophus: return {1.1f, 6.5f, 2.4f, 0.45f, 3.8f, 3.8f};
    case Species::brontosaurus: return {2.2f, 14.0f, 4.0f, 0.6f, 11.0f, 9.0f};
    case Species::carnotaurus: return {1.0f, 6.0f, 2.2f, 0.55f, 3.6f, 3.0f};
    case Species::spinosaurus: return {1.5f, 10.0f, 3.0f, 0.7f, 6.0f, 3.8f};
    }
    return {1.0f, 4.0f, 1.5f, 0.5f, 2.5f, 2.0f};
}

// A falling, fading roar: the death cry every body carries.
std::shared_ptr<const engine::AudioClip> death_cry() {
    static const std::shared_ptr<const engine::AudioClip> cry = [] {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "DinoDeathCry";
        constexpr int rate = 22050;
        constexpr float seconds = 0.9f;
        const int count = static_cast<int>(rate * seconds);
        clip->sample_rate = rate;
        clip->samples.reserve(static_cast<std::size_t>(count));
        float phase = 0.0f;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float pitch = 220.0f - 140.0f * t;
            phase += 2.0f * 3.14159265f * pitch / static_cast<float>(rate);
            const float growl = std::sin(phase) + 0.35f * std::sin(2.7f * phase);
            clip->samples.push_back(static_cast<std::int16_t>(9000.0f * (1.0f - t) * growl));
        }
        return clip;
    }();
    return cry;
}

// A zone on a bone of the model, shaped as the model says.
engine::Object& zone_on_bone(engine::Scene& scene, const char* name, const content::HitCapsule& shape) {
    engine::Object& zone = scene.create_object(name, shape.bone);
    auto& capsule = zone.add_component<engine::CapsuleCollider>();
    capsule.center = shape.center;
    capsule.radius = shape.radius;
    capsule.height = shape.height;
    capsule.direction = shape.direction;
    return zone;
}

engine::CapsuleCollider& zone_capsule(engine::Object& zone, float radius, float height) {
    auto& capsule = *zone.get_component<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.direction = 2;
    return capsule;
}

}  // namespace

engine::Object& build_target_body(engine::Scene& scene, engine::Object* parent, const Animal& animal,
                                  engine::Vec3 world_position, const SceneContent& content, int individual) {
    const Shape shape = shape_of(animal.species);
    const auto seed = 0x9e37u + 7919u * static_cast<std::uint32_t>(individual);
    engine::Object* root_ptr = nullptr;
    engine::Object* head = nullptr;
    engine::Object* body = nullptr;
    engine::ClipPlayer* clips = nullptr;
    if (content.models) {
        const content::DinosaurBuild model = content::build_dinosaur(scene, parent, animal.species, seed);
        root_ptr = model.root;
        head = &zone_on_bone(scene, "Head", model.head_zone);
        body = &zone_on_bone(scene, "Body", model.body_zone);
        clips = root_ptr->get_component<engine::ClipPlayer>();
    } else {
        root_ptr = &scene.create_object(std::string(content::dinosaur_display_name(animal.species)), parent);
        head = &scene.create_object("Head", root_ptr);
        head->transform().set_local_position({0.0f, shape.head_height, shape.head_forward});
        zone_capsule(head->add_component<engine::CapsuleCollider>().object(), shape.head_radius,
                     2.4f * shape.head_radius);
        body = &scene.create_object("Body", root_ptr);
        body->transform().set_local_position({0.0f, shape.body_height, 0.0f});
        zone_capsule(body->add_component<engine::CapsuleCollider>().object(), shape.body_radius, shape.body_length);
    }
    engine::Object& root = *root_ptr;
    root.set_tag(animal.target ? "Enemy" : "pedestrian");
    root.transform().set_position_and_rotation(world_position, engine::math::euler(0.0f, animal.yaw, 0.0f));

    root.add_component<engine::AudioSource>().spatial_blend = 1.0f;
    auto& hit_points = root.add_component<DamageManager>();
    hit_points.hp = animal.hit_points;
    auto cry = content.sound(content::dinosaur_cry_name(animal.species, hit_cry_variant));
    hit_points.hitsound.push_back(cry ? cry : death_cry());
    engine::Object& dead = scene.create_object("DeadBody", &root);
    dead.set_active(false);
    hit_points.deadbody.emplace_back(dead);
    if (gunCustom* mission = scene.find_first<gunCustom>()) hit_points.failReason = mission->_t_YouKilledCivilian;
    if (clips) {
        clips->play("Idle1");
        const engine::Handle<engine::ClipPlayer> animation(*clips);
        hit_points._OnEnemyDeath.AddListener([animation] {
            if (animation) animation->cross_fade("Death", 0.2f);
        });
    }

    auto& head_zone = head->add_component<Hit_Head>();
    head_zone.RootObject = root;
    head_zone.damageManage = hit_points;
    auto& body_zone = body->add_component<Hit_Body>();
    body_zone.DamageMult = animal.body_damage;
    body_zone.RootObject = root;
    body_zone.damageManage = hit_points;
    const SurfaceImpact flesh = surface_impact(scene.world(), Surface::flesh, content);
    give_impact(head_zone, flesh);
    give_impact(body_zone, flesh);
    return root;
}

}  // namespace game
