#include "support/alloc_trap.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <unistd.h>

namespace tonikey::test {
namespace {

thread_local std::atomic<bool> forbidden{false};

[[noreturn]] void trap(const char *what) {
    // No stdio and no allocation: the point is to report from inside a forbidden region.
    static constexpr char prefix[] = "alloc_trap: ";
    static constexpr char suffix[] = " on a thread where allocations are forbidden\n";
    auto put = [](const char *text, std::size_t size) {
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, text, size);
    };
    std::size_t length = 0;
    while (what[length] != '\0')
        ++length;
    put(prefix, sizeof prefix - 1);
    put(what, length);
    put(suffix, sizeof suffix - 1);
    std::abort();
}

void *allocate(std::size_t size, std::size_t alignment, bool mayThrow) {
    if (forbidden.load(std::memory_order_relaxed))
        trap("operator new");
    if (size == 0)
        size = 1;
    void *p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr && mayThrow)
        throw std::bad_alloc();
    return p;
}

void release(void *p) {
    if (p == nullptr)
        return;
    if (forbidden.load(std::memory_order_relaxed))
        trap("operator delete");
    std::free(p);
}

} // namespace

void forbidAllocationsOnThisThread(bool forbid) {
    forbidden.store(forbid, std::memory_order_relaxed);
}
bool allocationsForbiddenOnThisThread() {
    return forbidden.load(std::memory_order_relaxed);
}

} // namespace tonikey::test

using tonikey::test::allocate;
using tonikey::test::release;

void *operator new(std::size_t size) {
    return allocate(size, 0, true);
}
void *operator new[](std::size_t size) {
    return allocate(size, 0, true);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return allocate(size, 0, false);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return allocate(size, 0, false);
}
void *operator new(std::size_t size, std::align_val_t a) {
    return allocate(size, static_cast<std::size_t>(a), true);
}
void *operator new[](std::size_t size, std::align_val_t a) {
    return allocate(size, static_cast<std::size_t>(a), true);
}
void *operator new(std::size_t size, std::align_val_t a, const std::nothrow_t &) noexcept {
    return allocate(size, static_cast<std::size_t>(a), false);
}
void *operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t &) noexcept {
    return allocate(size, static_cast<std::size_t>(a), false);
}

void operator delete(void *p) noexcept {
    release(p);
}
void operator delete[](void *p) noexcept {
    release(p);
}
void operator delete(void *p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    release(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
    release(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
    release(p);
}
void operator delete(void *p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void *p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void *p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept {
    release(p);
}
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept {
    release(p);
}
