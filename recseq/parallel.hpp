#pragma once
// Work spread over threads: tasks 0..count-1 taken in turn by `threads` threads (the calling
// thread is one of them), and one task run beside the caller's work.

#include <cstddef>
#include <functional>
#include <thread>

namespace tarv::recseq {

// Runs task(i, worker) for every i below `count` and returns when all are done; `worker` (below
// `threads`) tells which thread runs it. With one thread (or one task) everything runs on the
// calling thread.
void parallel_for(std::size_t count, std::size_t threads,
                  const std::function<void(std::size_t index, std::size_t worker)>& task);

// A task on a thread of its own, joined at the latest when the object goes.
class BackgroundTask {
public:
    BackgroundTask() = default;
    ~BackgroundTask() { wait(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Starts `task` (after waiting for the one before).
    void start(std::function<void()> task);
    // Waits for the task to end; nothing when none runs.
    void wait();

private:
    std::thread thread_;
};

} // namespace tarv::recseq
