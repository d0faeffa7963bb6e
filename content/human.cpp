#include "content/human.h"

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "content/human_animator.h"
#include "content/human_parts.h"
#include "content/rifle_mesh.h"
#include "content/rng.h"
#include "engine/animation/animation_controller.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

// Shares of the screen's height the whole body's bounding sphere spans
// below which its parts draw their coarser levels: about 60 and 35 pixels
// tall on a 720-pixel screen (a person across the park seen without the
// scope is the coarsest; through the scope every one is full).
constexpr float body_lod1 = 0.09f;
constexpr float body_lod2 = 0.05f;

using Levels = std::array<engine::MeshRef, human_detail_levels>;

// The part meshes of one body (one set of levels per bone, in rig order).
// Every person built from the same look and seed shares them: a level scene
// holds the people of all its levels, and one individual may stand in many.
struct PartSet {
    std::vector<Levels> meshes;
    // The look's stand-in whose coarsest parts these share, kept while they are drawn.
    std::shared_ptr<const PartSet> far;
};

// Far off, where a person is a few dozen pixels tall, people of a look
// draw one of a few stand-ins: a crowd's far parts then share meshes, and the
// renderer draws each part of all of them in one call.
constexpr std::uint32_t far_stand_ins = 3;

using Sets = std::map<std::pair<HumanLook, std::uint32_t>, std::weak_ptr<const PartSet>>;

// The coarsest level of every bone of a look's stand-in.
std::shared_ptr<const PartSet> far_parts(HumanLook look, std::uint32_t seed) {
    static std::mutex mutex;
    static Sets sets;
    const std::uint32_t stand_in = seed % far_stand_ins;
    const std::lock_guard lock(mutex);
    auto& slot = sets[{look, stand_in}];
    if (auto found = slot.lock()) return found;
    const std::uint32_t typical = derive_seed(0xfa2u + stand_in, static_cast<std::uint32_t>(look));
    const HumanPlan plan = human_plan(look, typical);
    const HumanRig rig = make_human_rig(plan);
    auto set = std::make_shared<PartSet>();
    for (const HumanBone& b : rig.bones) {
        Levels levels;
        levels[human_detail_levels - 1] = human_part_mesh(plan, b, typical, human_detail_levels - 1);
        set->meshes.push_back(std::move(levels));
    }
    slot = set;
    return set;
}

std::shared_ptr<const PartSet> part_meshes(const HumanPlan& plan, const HumanRig& rig, HumanLook look, std::uint32_t seed) {
    // Held weakly: a set lives as long as some body draws it.
    static std::mutex mutex;
    static Sets sets;
    const std::shared_ptr<const PartSet> far = far_parts(look, seed);
    const std::lock_guard lock(mutex);
    auto& slot = sets[{look, seed}];
    if (auto found = slot.lock()) return found;
    auto set = std::make_shared<PartSet>();
    set->meshes.reserve(rig.bones.size());
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        Levels levels;
        for (int d = 0; d + 1 < human_detail_levels; ++d)
            levels[static_cast<std::size_t>(d)] = human_part_mesh(plan, rig.bones[i], seed, d);
        levels[human_detail_levels - 1] = far->meshes[i][human_detail_levels - 1];
        set->meshes.push_back(std::move(levels));
    }
    set->far = far;
    slot = set;
    return set;
}

// A held rifle's levels and where its muzzle is, one set per model, shared
// by everyone holding one.
struct HeldRifle {
    Levels levels;
    engine::Vec3 muzzle{0.0f};
};

std::shared_ptr<const HeldRifle> held_rifle(int rifle_id) {
    static std::mutex mutex;
    static std::map<int, std::weak_ptr<const HeldRifle>> sets;
    const std::lock_guard lock(mutex);
    auto& slot = sets[rifle_id];
    if (auto found = slot.lock()) return found;
    auto rifle = std::make_shared<HeldRifle>();
    for (int d = 0; d < human_detail_levels; ++d) rifle->levels[static_cast<std::size_t>(d)] = held_rifle_mesh(rifle_id, d);
    rifle->muzzle = rifle_model(rifle_id).muzzle;
    slot = rifle;
    return rifle;
}

float sphere_radius(const engine::Mesh& mesh) { return 0.5f * glm::length(mesh.bounds_max - mesh.bounds_min); }

// Draws the full level with the coarser ones standing in when the whole body
// (a sphere of `body_radius`) looks small: every part switches at the same
// distance, though the renderer measures each part on its own sphere.
// A mesh shared beyond the set (a stand-in's) is drawn as it is owned: the
// renderer tells meshes apart by address and owner, and one mesh must not
// look like many.
void draw_levels(engine::Object& object, std::shared_ptr<const void> owner, const Levels& levels, float body_radius,
                 bool last_shared = false) {
    auto& renderer = object.add_component<engine::MeshRenderer>();
    renderer.mesh = engine::MeshRef(owner, levels[0].get());
    const float part = levels[0] ? sphere_radius(*levels[0]) / body_radius : 0.0f;
    for (std::size_t d = 1; d < levels.size(); ++d) {
        engine::MeshRef level;
        if (levels[d]) level = last_shared && d + 1 == levels.size() ? levels[d] : engine::MeshRef(owner, levels[d].get());
        renderer.lods.push_back({std::move(level), (d == 1 ? body_lod1 : body_lod2) * part});
    }
}

}  // namespace

HumanBuild build_human(engine::Scene& scene, engine::Object* parent, HumanLook look, std::uint32_t seed) {
    const HumanPlan plan = human_plan(look, seed);
    auto rig = std::make_shared<const HumanRig>(make_human_rig(plan));
    const float body_radius = 0.55f * plan.height;

    HumanBuild out;
    out.rig = rig;
    out.height = plan.height;
    engine::Object& root = scene.create_object(std::string(human_display_name(look)), parent);
    out.root = &root;
    const std::shared_ptr<const PartSet> parts = part_meshes(plan, *rig, look, seed);
    std::vector<engine::Object*> bones;
    bones.reserve(rig->bones.size());
    for (const HumanBone& b : rig->bones) {
        engine::Object* bone_parent = b.parent < 0 ? &root : bones[static_cast<std::size_t>(b.parent)];
        engine::Object& bone = scene.create_object(b.name, bone_parent);
        bone.transform().set_local_position(b.rest_position);
        bone.transform().set_local_rotation(b.rest_rotation);
        bone.set_layer(root.layer());
        // Each part keeps the whole set alive, so the set goes with the last body drawing it.
        draw_levels(bone, parts, parts->meshes[bones.size()], body_radius, true);
        bones.push_back(&bone);
    }
    const auto bone = [&](HumanBoneRole role, int side = 0) { return bones[static_cast<std::size_t>(rig->bone(role, side))]; };
    out.head = bone(HumanBoneRole::head);
    out.body = bone(HumanBoneRole::spine);
    out.right_hand = bone(HumanBoneRole::hand, 1);

    if (plan.rifle >= 0) {
        engine::Object& rifle = scene.create_object("Rifle", out.right_hand);
        rifle.transform().set_local_position(rig->grip.position);
        rifle.transform().set_local_rotation(rig->grip.rotation);
        rifle.set_layer(root.layer());
        const std::shared_ptr<const HeldRifle> held = held_rifle(plan.rifle);
        draw_levels(rifle, held, held->levels, body_radius);
        engine::Object& muzzle = scene.create_object("Muzzle", &rifle);
        muzzle.transform().set_local_position(held->muzzle);
        muzzle.set_layer(root.layer());
        out.rifle = &rifle;
        out.muzzle = &muzzle;
    }

    auto& animator = root.add_component<engine::AnimationController>();
    add_human_states(animator, rig);

    // The head from the chin to the crown (or the helmet's top).
    const float k = plan.height / 1.8f;
    const float head_radius = 1.18f * std::max(plan.skull.x, plan.skull.z);
    out.head_zone = {out.head, engine::Vec3(0.0f, 0.95f * plan.skull.y, 0.012f * k), head_radius,
                     std::max(2.0f * head_radius, 2.15f * plan.skull.y), 1};
    // The trunk from the seat to the shoulders.
    const float bottom = -plan.hips_to_spine - 0.11f * k;
    const float top = plan.spine_length + 0.8f * plan.chest_length;
    const float body_radius_zone = 1.02f * std::max(plan.chest_half_width, plan.pelvis_half_width);
    out.body_zone = {out.body, engine::Vec3(0.0f, 0.5f * (bottom + top), 0.0f), body_radius_zone, top - bottom, 1};
    return out;
}

}  // namespace content
