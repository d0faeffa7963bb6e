/*
 * Builds a dinosaur in a scene from its kind and seed. The body plan gives a rig, and the rig
 * gives a tree of bone objects under one root, each drawing its own part mesh. The meshes come
 * from a cache shared between builds and guarded by a mutex, while objects, clip player and rig
 * are made anew for each animal. Hit zones are sized from the plan, but length and height are
 * measured on the finished tree, so measuring comes last.
 */
#include "content/dinosaur.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "content/dinosaur_clips.h"
#include "content/dinosaur_parts.h"
#include "content/dinosaur_plan.h"
#include "content/dinosaur_rig.h"
#include "engine/animation/clip_player.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

// The position here is also the clip's index in DinosaurBuild::clips, so reordering changes what a
// fixed index there means.
constexpr std::array<DinosaurClip, 8> clip_order = {
    DinosaurClip::idle1, DinosaurClip::idle2,   DinosaurClip::walk,    DinosaurClip::run,
    DinosaurClip::death, DinosaurClip::attack1, DinosaurClip::attack2, DinosaurClip::eat,
};

// The rest pose's bounds in the root's space: every part mesh's box corners
// carried up through the bones' rest transforms.
void rest_bounds(const engine::Object& root, engine::Vec3& lo, engine::Vec3& hi) {
    // Starts inside out so that the first corner replaces both; a tree without meshes leaves them
    // that way.
    lo = engine::Vec3(1e9f);
    hi = engine::Vec3(-1e9f);
    // Cancels the root's own placement, so the result doesn't depend on where the parent stands.
    const engine::Mat4 to_root = root.transform().world_to_local();
    std::vector<const engine::Object*> pending{&root};
    while (!pending.empty()) {
        const engine::Object* o = pending.back();
        pending.pop_back();
        for (int i = 0; i < o->child_count(); ++i) pending.push_back(&o->child(i));
        const auto* renderer = o->get_component<engine::MeshRenderer>();
        if (!renderer || !renderer->mesh) continue;
        const engine::Mat4 m = to_root * o->transform().local_to_world();
        // Each bit picks min or max on one axis: corner 5 (binary 101) is max x, min y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 c((corner & 1) ? renderer->mesh->bounds_max.x : renderer->mesh->bounds_min.x,
                                 (corner & 2) ? renderer->mesh->bounds_max.y : renderer->mesh->bounds_min.y,
                                 (corner & 4) ? renderer->mesh->bounds_max.z : renderer->mesh->bounds_min.z);
            const engine::Vec3 p(m * engine::Vec4(c, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
}

// The part meshes of one body (one per bone, in rig order). Every dinosaur
// built from the same kind and seed shares them: a level scene holds the
// animals of all fifteen levels, and the same individual comes back in many.
struct PartSet {
    std::vector<engine::MeshRef> meshes;
};

// The key is kind and seed alone, so plan and rig must follow from those two, or a cached set
// would not fit the caller's bones. The lock is held while building, so a second caller with the
// same key waits and then finds the finished set.
std::shared_ptr<const PartSet> part_meshes(const BodyPlan& plan, const Rig& rig, DinosaurKind kind, std::uint32_t seed) {
    // Held weakly: a set lives as long as some dinosaur draws it.
    static std::mutex mutex;
    static std::map<std::pair<DinosaurKind, std::uint32_t>, std::weak_ptr<const PartSet>> sets;
    const std::lock_guard lock(mutex);
    // A new key gets an empty weak pointer, which fails to lock just as an expired one does; both
    // are built below.
    auto& slot = sets[{kind, seed}];
    if (auto found = slot.lock()) return found;
    auto set = std::make_shared<PartSet>();
    set->meshes.reserve(rig.bones.size());
    const auto shared_plan = std::make_shared<const BodyPlan>(plan);
    const auto shared_rig = std::make_shared<const Rig>(rig);
    for (std::size_t b = 0; b < rig.bones.size(); ++b)
        set->meshes.push_back(dinosaur_part_mesh(shared_plan, shared_rig, b, seed));
    slot = set;
    return set;
}

}  // namespace

float DinosaurBuild::clip_length(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return c.length;
    return 0.0f;
}

DinosaurBuild build_dinosaur(engine::Scene& scene, engine::Object* parent, DinosaurKind kind, std::uint32_t seed) {
    const BodyPlan plan = body_plan(kind, seed);
    auto rig = std::make_shared<const Rig>(make_rig(plan));

    DinosaurBuild out;
    engine::Object& root = scene.create_object(std::string(dinosaur_display_name(kind)), parent);
    out.root = &root;
    const std::shared_ptr<const PartSet> parts = part_meshes(plan, *rig, kind, seed);
    std::vector<engine::Object*> bones;
    bones.reserve(rig->bones.size());
    for (const RigBone& b : rig->bones) {
        // A parent must come before its children in the rig, since its object is looked up among
        // those already made.
        engine::Object* bone_parent = b.parent < 0 ? &root : bones[static_cast<std::size_t>(b.parent)];
        engine::Object& bone = scene.create_object(b.name, bone_parent);
        bone.transform().set_local_position(b.rest_position);
        bone.transform().set_local_rotation(b.rest_rotation);
        bone.set_layer(root.layer());
        auto& renderer = bone.add_component<engine::MeshRenderer>();
        // Each part keeps the whole set alive, so the set goes with the last body drawing it.
        renderer.mesh = engine::MeshRef(parts, parts->meshes[bones.size()].get());
        bones.push_back(&bone);
    }

    auto& player = root.add_component<engine::ClipPlayer>();
    for (std::size_t i = 0; i < clip_order.size(); ++i) {
        const ClipSpec clip_info = clip_spec(*rig, clip_order[i]);
        player.add_clip(std::string(clip_info.name), clip_info.length, clip_info.wrap, make_clip_pose(rig, clip_order[i]));
        out.clips[i] = {clip_info.name, clip_info.length, clip_info.wrap};
    }

    // Both bones must exist in the rig, as the result is used directly as an index.
    out.head = bones[static_cast<std::size_t>(rig->find("Head"))];
    out.body = bones[static_cast<std::size_t>(rig->find("Spine"))];
    // Half sizes 0.2 and 0.3 give a radius of 0.33; with a head length of 1 the zone's length is
    // 1.05 + 0.33 = 1.38.
    const float head_radius = std::max(plan.head_half_width, plan.head_half_height) * 1.1f;
    out.head_zone = {out.head, engine::Vec3(0.0f, 0.0f, 0.45f * plan.head_length), head_radius,
                     1.05f * plan.head_length + 2.0f * head_radius * 0.5f, 2};
    const float body_radius = std::max(plan.torso_half_width, plan.torso_half_height);
    out.body_zone = {out.body, engine::Vec3(0.0f, -0.05f * plan.torso_half_height, -0.05f * plan.torso_length), body_radius,
                     1.45f * plan.torso_length + 2.0f * body_radius, 2};

    engine::Vec3 lo;
    engine::Vec3 hi;
    rest_bounds(root, lo, hi);
    out.length = hi.z - lo.z;
    // Measured from the root's origin, not from lo.y, so anything reaching below the origin adds
    // nothing.
    out.height = hi.y;
    return out;
}

}  // namespace content
