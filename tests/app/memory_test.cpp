// How the game's process gives freed memory back to the system.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "app/memory.h"

namespace {

// Resident bytes of this process, or 0 where the system does not say.
long long resident_bytes() {
    long long pages = 0;
    long long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    const bool read = std::fscanf(statm, "%lld %lld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

TEST(Memory, FreedPagesGoBackToTheSystem) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's own allocator gives pages back on request";
#else
    // 32 MB in blocks small enough to come from the heap, written so that
    // they are resident, freed below a block that stays, so that free()
    // cannot hand them back by itself from the top of the heap.
    constexpr std::size_t block = 16 * 1024;
    constexpr std::size_t count = 2048;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(std::malloc(block));
        std::memset(blocks.back(), 1, block);
    }
    void* stays = std::malloc(block);
    std::memset(stays, 1, block);
    for (void* b : blocks) std::free(b);
    const long long before = resident_bytes();
    ASSERT_GT(before, 0);
    app::return_free_memory();
    const long long after = resident_bytes();
    std::free(stays);
    EXPECT_LT(after, before - static_cast<long long>(block * count / 2))
        << "resident " << before / 1024 << " kB before, " << after / 1024 << " kB after";
#endif
}

}  // namespace
