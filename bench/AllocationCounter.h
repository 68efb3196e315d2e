#pragma once

// Counts heap allocations made while counting is switched on, by replacing the global
// operator new/delete. The replacements are real definitions, so include this header from one
// source file of a program only (each bench program is a single file).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace rs::bench {

struct AllocationCounter {
    static inline std::atomic<bool> counting{false};
    static inline std::atomic<uint64_t> allocations{0};

    static void Note() {
        if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    }
};

// Counts the allocations made during the life of the scope (one frame, usually), so that the
// benchmark library's own bookkeeping around the timed loop never shows up in the figure.
class CountAllocations {
public:
    CountAllocations() { AllocationCounter::counting.store(true, std::memory_order_relaxed); }
    ~CountAllocations() { AllocationCounter::counting.store(false, std::memory_order_relaxed); }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
};

namespace detail {
inline void* Allocate(std::size_t size) noexcept {
    AllocationCounter::Note();
    return std::malloc(size ? size : 1);
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
    AllocationCounter::Note();
    std::size_t a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    // aligned_alloc wants the size to be a multiple of the alignment.
    std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
    return std::aligned_alloc(a, rounded);
}
// Out of line so the compiler does not pair an inlined malloc in operator new with this free
// and warn about a mismatch that is in fact the whole point.
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
} // namespace detail

} // namespace rs::bench

void* operator new(std::size_t size) {
    if (void* p = rs::bench::detail::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = rs::bench::detail::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return rs::bench::detail::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return rs::bench::detail::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = rs::bench::detail::AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = rs::bench::detail::AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return rs::bench::detail::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return rs::bench::detail::AllocateAligned(size, align);
}

void operator delete(void* p) noexcept { rs::bench::detail::Release(p); }
void operator delete[](void* p) noexcept { rs::bench::detail::Release(p); }
void operator delete(void* p, std::size_t) noexcept { rs::bench::detail::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { rs::bench::detail::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { rs::bench::detail::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { rs::bench::detail::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { rs::bench::detail::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { rs::bench::detail::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { rs::bench::detail::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { rs::bench::detail::Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { rs::bench::detail::Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { rs::bench::detail::Release(p); }
