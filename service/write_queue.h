#pragma once

// Gathers the writes of concurrent requests and commits them together, so that an answer is sent
// only after its write is durable while many requests share the cost of one commit.

#include "storage.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tonikey::service {

class WriteQueue {
public:
    using Done = std::function<void(bool stored)>;

    // A batch that is not full waits up to `linger` for more writes before it commits: under
    // load one commit (and its sync to disk) then serves many requests, and an idle service
    // answers a lone write that much later.
    WriteQueue(Backend &backend, std::size_t maxBatch = 512,
               std::chrono::microseconds linger = std::chrono::microseconds(500));
    ~WriteQueue();
    WriteQueue(const WriteQueue &) = delete;
    WriteQueue &operator=(const WriteQueue &) = delete;

    // `done` runs on the writer thread once the operation is committed (true) or has failed.
    void submit(WriteOp op, Done done);
    void stop();

private:
    struct Pending {
        WriteOp op;
        Done done;
    };
    void run();

    Backend &backend_;
    std::size_t maxBatch_;
    std::chrono::microseconds linger_;
    // The writer sleeps for want of work (not lingering or committing): only then does a new
    // write need to wake it, which spares a wake-up per request under load.
    bool idle_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tonikey::service
