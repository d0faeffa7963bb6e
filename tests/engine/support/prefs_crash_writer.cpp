// Child of the store durability test. Writes "k<n>" = n for n = first, first+1,
// ... into the store named on the command line and prints each n once it is
// on disk (set_int, then flush), so the parent knows exactly which writes were
// acknowledged when it kills this process.
//
// usage: prefs_crash_writer <store file> [first n]

#include "engine/prefs/pref_store.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <store file> [first n]\n", argv[0]);
        return 2;
    }
    const int first = argc > 2 ? std::atoi(argv[2]) : 1;
    auto store = engine::PrefStore::open(argv[1]);
    if (store->path().empty()) return 1;  // fell back to memory: nothing to test
    // Bounded so that a child whose parent forgot it stops on its own; a dead
    // parent also ends it through SIGPIPE on the next acknowledgement.
    for (int n = first; n < first + 1'000'000; ++n) {
        std::string key = "k";
        key += std::to_string(n);
        store->set_int(key, n);
        if (!store->flush()) return 1;
        if (std::printf("%d\n", n) < 0 || std::fflush(stdout) != 0) return 1;
    }
    return 0;
}
