// Runs independent jobs of the sound forge on a few threads. Every job writes only its own result slot,
// so the output does not depend on the order in which the jobs finish.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace zvforge {

template <class Job> void run_parallel(size_t n, Job job) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < n;) job(i);
    };
    size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < std::min(threads, n); ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
}

} // namespace zvforge
