#pragma once
// Runs a loop over [0, count) on a few threads at once, each taking whole
// stretches of it, and returns when all are done. For the content builders'
// big independent loops (terrain samples, prop candidates): every index is
// computed as it would be on one thread, so the result does not depend on how
// the work was split.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace content {

// At most this many threads work on one loop.
inline constexpr unsigned max_work_threads = 8;

// `body(first, last)` is called for disjoint stretches that cover [0, count);
// it must touch nothing that another stretch writes. Below `min_per_thread`
// items per thread the loop runs on the calling thread alone.
template <class Body>
void split_work(std::size_t count, std::size_t min_per_thread, const Body& body) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t by_size = min_per_thread > 0 ? count / min_per_thread : count;
    const std::size_t threads = std::clamp<std::size_t>(by_size, 1, std::min(hardware, max_work_threads));
    if (threads <= 1) {
        if (count > 0) body(std::size_t{0}, count);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    const auto bound = [&](std::size_t k) { return count * k / threads; };
    for (std::size_t k = 1; k < threads; ++k) helpers.emplace_back([&body, first = bound(k), last = bound(k + 1)] { body(first, last); });
    body(std::size_t{0}, bound(1));
    for (std::thread& t : helpers) t.join();
}

}  // namespace content
