// bake_nav_mesh(): the tiles of the plan spread over a few threads, then put
// together, in tile order, into one Detour mesh.

#include <DetourNavMesh.h>
#include <DetourStatus.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/navigation/detail/detour_mesh.h"
#include "engine/navigation/detail/tile_bake.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

namespace {

// The smallest number of bits that can number count things: 5 gives 3, as 1 << 3 is the first
// power of two not below it, and 1 gives 0.
int bits_for(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

// Every tile of the plan, each baked on whichever thread takes it; the
// result depends on the tile alone, so not on the threads.
std::vector<detail::TileData> bake_tiles(const detail::BakePlan& plan) {
    const int count = plan.tiles_x * plan.tiles_z;
    std::vector<detail::TileData> tiles(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::mutex failure_mutex;
    std::exception_ptr failure;
    // Run by the helpers and the calling thread alike. The atomic counter hands out each index
    // once, so every slot of tiles has a single writer and needs no lock. With tiles_x 4, index 6
    // is tile (2, 1).
    const auto work = [&] {
        // One context per thread, with Recast's logging and timers off.
        rcContext context(false);
        try {
            for (int i = next++; i < count; i = next++)
                tiles[static_cast<std::size_t>(i)] = detail::bake_tile(plan, i % plan.tiles_x, i / plan.tiles_x, context);
        } catch (...) {
            // Moves the counter to the end, so the other threads finish the tile in hand and take
            // no more. An exception leaving a helper's function would end the program, so the
            // first one is kept for the caller.
            next = count;
            const std::lock_guard lock(failure_mutex);
            if (!failure) failure = std::current_exception();
        }
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // No more threads than tiles, and at least the caller's own: a limit of 6 on 4 cores with 3
    // tiles gives 3, a limit of 0 gives 1.
    const int threads = std::clamp(std::min(plan.settings.max_threads, static_cast<int>(hardware)), 1, count);
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    // Read without the mutex, since the joins have ended every helper.
    if (failure) std::rethrow_exception(failure);
    return tiles;
}

}  // namespace

std::shared_ptr<const NavMesh> bake_nav_mesh(const NavMeshSource& source, const NavBakeSettings& settings) {
    detail::BakePlan plan;
    if (!detail::plan_bake(source, settings, plan)) {
        log::warning("Navigation mesh bake: the source holds no ground to bake");
        return nullptr;
    }
    // Detour's 32-bit polygon references share 22 bits between tiles and polygons.
    const int tile_bits = bits_for(plan.tiles_x * plan.tiles_z);
    // 14 bits for tiles leave 8 for polygons, which is 256 in a tile.
    if (tile_bits > 14) {
        log::warning("Navigation mesh bake: " + std::to_string(plan.tiles_x) + " x " + std::to_string(plan.tiles_z) +
                     " tiles are more than a mesh can hold; use larger tiles or cells");
        return nullptr;
    }

    std::vector<detail::TileData> tiles = bake_tiles(plan);

    dtNavMeshParams params{};
    params.orig[0] = plan.min_x;
    params.orig[1] = 0.0f;
    params.orig[2] = plan.min_z;
    params.tileWidth = plan.tile_width;
    params.tileHeight = plan.tile_width;
    // 300 tiles take 9 bits: room for 512 tiles, with 13 bits left, or 8192 polygons in each.
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = 1 << (22 - tile_bits);
    std::unique_ptr<dtNavMesh, detail::FreeNavMesh> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        log::warning("Navigation mesh bake: Detour could not make a mesh of " + std::to_string(params.maxTiles) + " tiles");
        return nullptr;
    }
    int failed = 0;
    int added = 0;
    for (detail::TileData& tile : tiles) {
        failed += tile.failed ? 1 : 0;
        // A tile with nothing walkable has no data either, yet does not count as failed.
        if (!tile.data) continue;
        // The mesh takes the data over only when addTile succeeds; otherwise the unique_ptr still
        // frees it.
        if (dtStatusFailed(mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            ++failed;
            continue;
        }
        tile.data.release();  // the mesh frees it now
        ++added;
    }
    if (failed > 0)
        log::warning("Navigation mesh bake: " + std::to_string(failed) + " of " + std::to_string(tiles.size()) +
                     " tiles could not be baked and are left out");
    if (added == 0) {
        log::warning("Navigation mesh bake: nothing in the source is walkable");
        return nullptr;
    }
    return std::make_shared<const NavMesh>(std::make_unique<detail::DetourMesh>(std::move(mesh)));
}

}  // namespace engine
