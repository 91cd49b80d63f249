#pragma once

// What both backends share about connections: a fixed pool that lends one connection at a time,
// and running a piece of work inside a transaction that is rolled back when the work throws.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace tonikey::service {

template <typename Connection> class Pool {
public:
    class Lease {
    public:
        Lease(Pool &pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease() { pool_.giveBack(std::move(c_)); }
        Connection *operator->() { return c_.get(); }
        Connection &operator*() { return *c_; }

    private:
        Pool &pool_;
        std::unique_ptr<Connection> c_;
    };

    void add(std::unique_ptr<Connection> c) { giveBack(std::move(c)); }

    Lease lease() {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [this] { return !idle_.empty(); });
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }

private:
    void giveBack(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        free_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

// `c.exec(text)` runs a statement and throws StorageError on failure.
template <typename Connection, typename Work>
void inTransaction(Connection &c, const char *begin, Work &&work) {
    c.exec(begin);
    try {
        work();
        c.exec("COMMIT");
    } catch (...) {
        try {
            c.exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

} // namespace tonikey::service
