#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tonikey::base {

// The one way to stay subscribed to something: the subscription ends when this goes out of scope
// or is reset, and ending it after the source is gone does nothing. Move-only; a default one holds
// nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription &&other) noexcept : end_(std::exchange(other.end_, {})) {}
    Subscription &operator=(Subscription &&other) noexcept {
        if (this != &other) {
            reset();
            end_ = std::exchange(other.end_, {});
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto end = std::exchange(end_, {}))
            end();
    }
    explicit operator bool() const { return static_cast<bool>(end_); }

private:
    std::function<void()> end_;
};

// Listeners called in the order they subscribed.
//
// A listener may subscribe others, end subscriptions (its own too) or notify again while it runs:
// each notify() works on the list as it was when it started and skips whoever ended meanwhile.
template <typename... Args> class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    Subscription add(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        entries_->push_back(entry);
        return Subscription([weakEntries = std::weak_ptr<Entries>(entries_),
                             weakEntry = std::weak_ptr<Entry>(entry)] {
            const auto ended = weakEntry.lock();
            if (!ended)
                return;
            ended->active = false;
            if (const auto entries = weakEntries.lock())
                std::erase(*entries, ended);
        });
    }

    void notify(Args... args) const {
        const Entries snapshot = *entries_;
        for (const auto &entry : snapshot) {
            if (entry->active)
                entry->listener(args...);
        }
    }

    std::size_t size() const { return entries_->size(); }

private:
    struct Entry {
        Listener listener;
        bool active;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

} // namespace tonikey::base
