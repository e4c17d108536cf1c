/*
 * Spreads indexed tasks over threads that each take the next index from a shared atomic counter,
 * and runs one task on a thread of its own.
 */
#include "recseq/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <vector>

namespace tarv::recseq {

void parallel_for(std::size_t count, std::size_t threads,
                  const std::function<void(std::size_t index, std::size_t worker)>& task) {
    // No more threads than tasks, so no helper starts with nothing to do.
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            task(i, 0);
        return;
    }
    std::atomic<std::size_t> next{0};
    auto work = [&](std::size_t worker) {
        for (std::size_t i = next++; i < count; i = next++)
            task(i, worker);
    };
    // The jthreads join when the vector goes, so the function returns only after every task has
    // ended.
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work, t);
    work(0);
}

void BackgroundTask::start(std::function<void()> task) {
    // Joining first matters: assigning to a std::thread that is still joinable calls
    // std::terminate.
    wait();
    thread_ = std::thread(std::move(task));
}

void BackgroundTask::wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace tarv::recseq
