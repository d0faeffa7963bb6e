#include "app/memory.h"

// A C library header first: it is what defines __GLIBC__ on glibc, so that
// the allocator's controls below are not left out without a word.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {
// Frames after a load: when the old scene has gone, and when the music and the
// glyphs made on the side have come (a few seconds at most).
constexpr int first_trim = 2;
constexpr int second_trim = 300;
}  // namespace

void limit_allocator_arenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

void return_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void FreeMemoryAfterLoads::render(engine::World& /*world*/) {
    if (frames_since_load_ < 0) return;
    ++frames_since_load_;
    if (frames_since_load_ == first_trim) return_free_memory();
    if (frames_since_load_ == second_trim) {
        return_free_memory();
        frames_since_load_ = -1;
    }
}

void FreeMemoryAfterLoads::scene_loaded(engine::World& /*world*/, engine::Scene& /*scene*/) { frames_since_load_ = 0; }

}  // namespace app
