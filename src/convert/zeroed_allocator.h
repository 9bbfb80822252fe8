#pragma once

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace orvane {

// Hands out memory that is already zero, so that a buffer sized once with value-initialised
// elements costs no extra pass of writes. Large buffers come straight from the kernel, which
// zeroes them, with huge pages advised: a picture of tens of megabytes then takes a few
// thousand page faults fewer.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    static constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMappedFrom) {
            void* p = std::calloc(n, sizeof(T));
            if (p == nullptr) throw std::bad_alloc();
            return static_cast<T*>(p);
        }
        void* p =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        ::madvise(p, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMappedFrom) {
            std::free(p);
        } else {
            ::munmap(p, bytes);
        }
    }

    // Value-initialisation writes nothing: the memory is zero already.
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace orvane
