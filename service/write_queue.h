#pragma once

// Gathers the writes of concurrent requests and commits them together, so that an answer is sent
// only after its write is durable while many requests share the cost of one commit.

#include "storage.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tonikey::service {

class WriteQueue {
public:
    using Done = std::function<void(bool stored)>;

    WriteQueue(Backend &backend, std::size_t maxBatch = 512);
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
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tonikey::service
