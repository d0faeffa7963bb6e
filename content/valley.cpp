#include "content/valley.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "content/mesh_builder.h"
#include "content/prop_colliders.h"
#include "content/rng.h"
#include "content/sniper_hide.h"
#include "content/valley_navigation.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

// --- making the assets ---------------------------------------------------------

constexpr PropKind all_kinds[] = {PropKind::conifer, PropKind::broadleaf, PropKind::bush, PropKind::rock};

}  // namespace

std::shared_ptr<const ValleyAssets> make_valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                       const TerrainSettings& settings) {
    auto a = std::make_shared<ValleyAssets>();
    a->seed = seed;
    a->keep_clear = keep_clear;
    a->settings = settings;
    auto terrain = std::make_shared<const TerrainData>(make_terrain(derive_seed(seed, 1), settings));
    a->terrain = terrain;
    a->prop_seed = derive_seed(seed, 2);
    // The ground's chunks and the scatter each spread over threads of their
    // own; the small meshes are made meanwhile on this one.
    auto ground = std::async(std::launch::async, [&] { return terrain_chunks(terrain); });
    a->placements = scatter_props(a->prop_seed, *terrain, keep_clear);
    // The animals' ground needs the trunks and boulders, so it is baked once
    // they stand, while the props' meshes are made.
    auto nav_mesh = std::async(std::launch::async, [&] { return bake_valley_nav_mesh(*terrain, a->placements); });
    for (const PropKind kind : all_kinds) {
        for (int v = 0; v < prop_variants; ++v) {
            PropVariant& variant = a->variants[static_cast<int>(kind)][v];
            variant.meshes = prop_meshes(kind, prop_mesh_seed(a->prop_seed, kind, v));
            variant.lods = prop_lods(kind, variant.meshes, 1.0f);
            variant.boulder_lods = prop_lods(kind, variant.meshes, boulder_scale + 1.0f);
        }
    }
    a->water = water_mesh(*terrain);
    a->hide = sniper_hide_mesh(derive_seed(seed, 3));
    a->ground = ground.get();
    a->nav_mesh = nav_mesh.get();
    return a;
}

namespace {

// --- the cache -------------------------------------------------------------------

struct Key {
    std::uint32_t seed;
    std::vector<ClearRegion> keep_clear;
    TerrainSettings settings;
    bool operator==(const Key&) const = default;
};

using Future = std::shared_future<std::shared_ptr<const ValleyAssets>>;

// The kept valleys, most recently asked for first, and the worker that
// prefetches. One object, so that the worker is stopped and joined (in the
// destructor's body) before the lists it works on go.
class ValleyCache {
public:
    static constexpr std::size_t kept = 1;

    ~ValleyCache() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    std::shared_ptr<const ValleyAssets> get(Key key) {
        std::unique_lock lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!(it->key == key)) continue;
            entries_.splice(entries_.begin(), entries_, it);
            Future ready = it->assets;
            lock.unlock();
            return ready.get();
        }
        // Nobody is making these yet: this thread does, and others wait for it.
        std::promise<std::shared_ptr<const ValleyAssets>> promise;
        entries_.push_front({key, promise.get_future().share()});
        while (entries_.size() > kept) entries_.pop_back();
        lock.unlock();
        try {
            auto assets = make_valley_assets(key.seed, key.keep_clear, key.settings);
            promise.set_value(assets);
            return assets;
        } catch (...) {
            // Whoever waits learns of the failure; the next caller tries again.
            promise.set_exception(std::current_exception());
            lock.lock();
            entries_.remove_if([&](const Entry& e) { return e.key == key; });
            throw;
        }
    }

    // The kept assets when they are made; otherwise none, without waiting.
    std::shared_ptr<const ValleyAssets> if_ready(const Key& key) {
        std::unique_lock lock(mutex_);
        for (const Entry& e : entries_) {
            if (!(e.key == key)) continue;
            if (e.assets.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
            Future ready = e.assets;
            lock.unlock();
            try {
                return ready.get();
            } catch (...) {
                // The thread that made them reports the failure; a later get() tries again.
                return nullptr;
            }
        }
        return nullptr;
    }

    void prefetch(Key key) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        const auto known = [&](const Key& k) {
            return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == k; }) ||
                   std::find(queue_.begin(), queue_.end(), k) != queue_.end();
        };
        if (known(key)) return;
        queue_.push_back(std::move(key));
        // Only the latest wishes matter: more than the cache keeps would push each other out.
        while (queue_.size() > kept) queue_.pop_front();
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
        wake_.notify_one();
    }

private:
    struct Entry {
        Key key;
        Future assets;
    };

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            Key key = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            try {
                get(std::move(key));
            } catch (...) {
                // A failed prefetch is left to the caller who asks for it: its own attempt reports it.
            }
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<Entry> entries_;
    std::deque<Key> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

ValleyCache& cache() {
    static ValleyCache instance;
    return instance;
}

// --- placing ---------------------------------------------------------------------

engine::Object& child(engine::Scene& scene, engine::Object& parent, std::string name, Vec3 position) {
    engine::Object& o = scene.create_object(std::move(name), &parent);
    o.transform().set_local_position(position);
    return o;
}

const char* kind_name(PropKind kind) {
    switch (kind) {
        case PropKind::conifer: return "Conifer";
        case PropKind::broadleaf: return "Broadleaf";
        case PropKind::bush: return "Bush";
        case PropKind::rock: break;
    }
    return "Rock";
}

// Trunks stop shots up to the crown and boulders stop them too; bushes and
// pebbles do not (they would cost collision for nothing). The sizes are the
// full-sized prop's: the object's scale makes them the placement's.
void add_prop_collider(engine::Object& o, const PropPlacement& p) {
    if (is_tree(p)) {
        auto& trunk = o.add_component<engine::CapsuleCollider>();
        trunk.radius = trunk_radius;
        trunk.height = trunk_height;
        trunk.direction = 1;
        trunk.center = Vec3(0.0f, 0.5f * trunk_height, 0.0f);
    } else if (is_boulder(p)) {
        auto& stone = o.add_component<engine::SphereCollider>();
        stone.radius = boulder_radius;
        stone.center = Vec3(0.0f, boulder_centre_height, 0.0f);
    }
}

}  // namespace

std::shared_ptr<const ValleyAssets> valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                  const TerrainSettings& settings) {
    return cache().get(Key{seed, keep_clear, settings});
}

void prefetch_valley(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear, const TerrainSettings& settings) {
    cache().prefetch(Key{seed, keep_clear, settings});
}

std::shared_ptr<const ValleyAssets> ready_valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                        const TerrainSettings& settings) {
    Key key{seed, keep_clear, settings};
    if (auto assets = cache().if_ready(key)) return assets;
    cache().prefetch(std::move(key));
    return nullptr;
}

ValleyBuild place_valley(engine::Scene& scene, engine::Object* parent, std::shared_ptr<const ValleyAssets> assets) {
    ValleyBuild out;
    const ValleyAssets& a = *assets;
    const TerrainData& terrain = *a.terrain;
    out.assets = assets;
    out.terrain = a.terrain;

    // Everything is made under an inactive root and switched on at the end,
    // so each component's hooks run once, with its fields set (a terrain
    // collider enabled before its samples were given would complain).
    engine::Object& root = scene.create_object("Valley", parent);
    root.set_active(false);
    root.transform().set_position(Vec3(0.0f));
    root.transform().set_rotation(engine::math::identity());
    out.root = &root;

    engine::Object& ground = child(scene, root, "Terrain", terrain.origin);
    auto& field = ground.add_component<engine::TerrainCollider>();
    field.columns = terrain.columns;
    field.rows = terrain.rows;
    field.cell_size = terrain.cell_size;
    field.heights = terrain.heights;
    for (const TerrainChunk& chunk : a.ground) {
        engine::Object& o = child(scene, ground, chunk.mesh->name, chunk.offset);
        auto& renderer = o.add_component<engine::MeshRenderer>();
        renderer.mesh = chunk.mesh;
        renderer.lods = chunk.lods;
    }
    out.ground = &ground;
    // The animals walk on the valley's own mesh while it is there.
    root.add_component<engine::NavMeshSurface>().nav_mesh = a.nav_mesh;

    engine::Object& water = child(scene, root, "Water", terrain.origin);
    auto& surface = water.add_component<engine::MeshRenderer>();
    surface.mesh = a.water;
    // See-through, so the renderer draws it after the ground, over the river bed.
    surface.material.base_color = engine::Vec4(1.0f, 1.0f, 1.0f, 0.8f);
    out.water = &water;

    // One object per prop, drawing its variant's shared meshes (the renderer
    // draws all props of a mesh in one call).
    engine::Object& props = child(scene, root, "Props", Vec3(0.0f));
    out.props = &props;
    const Vec3 up(0.0f, 1.0f, 0.0f);
    std::string name;
    for (std::size_t i = 0; i < a.placements.size(); ++i) {
        const PropPlacement& p = a.placements[i];
        name = kind_name(p.kind);
        name += std::to_string(i);
        engine::Object& o = scene.create_object(name, &props);
        engine::Transform& t = o.transform();
        t.set_local_position(p.position);
        t.set_local_rotation(engine::math::angle_axis(p.yaw, up));
        t.set_local_scale(Vec3(p.scale));
        const PropVariant& variant = a.variant_of(p);
        auto& renderer = o.add_component<engine::MeshRenderer>();
        renderer.mesh = variant.meshes.levels[0];
        renderer.lods = is_boulder(p) ? variant.boulder_lods : variant.lods;
        add_prop_collider(o, p);
    }

    engine::Object& hide = child(scene, root, "SniperHide", terrain.sniper_spot);
    hide.add_component<engine::MeshRenderer>().mesh = a.hide;
    auto& deck = hide.add_component<engine::BoxCollider>();
    deck.size = Vec3(2.0f * hide_half_size, hide_deck_height, 2.0f * hide_half_size);
    deck.center = Vec3(0.0f, 0.5f * hide_deck_height, 0.0f);
    out.hide = &hide;

    root.set_active(true);
    return out;
}

ValleyBuild build_valley(engine::Scene& scene, engine::Object* parent, std::uint32_t seed,
                         const std::vector<ClearRegion>& keep_clear, const TerrainSettings& settings) {
    return place_valley(scene, parent, valley_assets(seed, keep_clear, settings));
}

}  // namespace content
