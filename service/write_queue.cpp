/*
 * Callers queue writes under mutex_, and one writer thread takes them out in batches, applies each
 * batch to the backend with the lock released, then runs the callbacks in queue order. idle_ tells
 * submitters whether the writer needs waking. Stopping refuses new writes but lets the accepted
 * ones finish before the thread ends.
 */
#include "write_queue.h"

#include <cstdio>

namespace tonikey::service {

// thread_ is declared last, so the mutex, queue and flags that run() uses exist before it starts.
WriteQueue::WriteQueue(Backend &backend, std::size_t maxBatch, std::chrono::microseconds linger)
    : backend_(backend), maxBatch_(maxBatch), linger_(linger), thread_([this] { run(); }) {}

WriteQueue::~WriteQueue() {
    stop();
}

void WriteQueue::submit(WriteOp op, Done done) {
    bool refused = false;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        refused = stopping_;
        if (!refused) {
            queue_.push_back({std::move(op), std::move(done)});
            // Reaching maxBatch_ exactly cuts a linger short; clearing idle_ below keeps the later
            // writes of a burst from notifying again.
            wake = idle_ || queue_.size() == maxBatch_;
            idle_ = false;
        }
    }
    // A refusal is answered on the caller's thread, after the lock is released, so the callback
    // may use the queue.
    if (refused)
        done(false);
    else if (wake)
        wake_.notify_one();
}

void WriteQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable())
            return;
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void WriteQueue::run() {
    std::vector<Pending> batch;
    std::vector<WriteOp> ops;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (queue_.empty() && !stopping_) {
                idle_ = true;
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                idle_ = false;
                // Woken by the first write of a burst: let the rest of it join.
                if (linger_.count() > 0 && !stopping_)
                    wake_.wait_for(lock, linger_,
                                   [this] { return stopping_ || queue_.size() >= maxBatch_; });
            }
            // The queue is tested, not stopping_, so a stop drains it: 1200 writes with maxBatch_
            // 512 go as 512, 512 and 176.
            if (queue_.empty())
                return; // stopping, and everything accepted has been written
            while (!queue_.empty() && batch.size() < maxBatch_) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        // ops[i] keeps the place of batch[i]; the retry below finds its operation by that index.
        ops.clear();
        for (auto &p : batch)
            ops.push_back(std::move(p.op));
        bool ok = true;
        try {
            backend_.apply(ops);
        } catch (const StorageError &e) {
            ok = false;
            std::fprintf(stderr, "storage: batch of %zu failed: %s\n", ops.size(), e.what());
        }
        if (ok) {
            for (auto &p : batch)
                p.done(true);
        } else {
            // One bad operation must not fail its neighbours: retry each alone.
            for (auto &p : batch) {
                bool stored = true;
                try {
                    backend_.apply({std::move(ops[&p - batch.data()])});
                } catch (const StorageError &) {
                    stored = false;
                }
                p.done(stored);
            }
        }
        batch.clear();
    }
}

} // namespace tonikey::service
