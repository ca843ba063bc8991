#pragma once
// Counts heap allocations made through operator new, per thread, so a benchmark can tell what one
// frame or step allocates. Include it in exactly one source file of a benchmark: it replaces the
// program's global operator new and delete.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace fb::bench {
/// Allocations through operator new on the calling thread so far.
inline thread_local long allocations = 0;
}  // namespace fb::bench

// GCC flags free() after an inlined replacement operator new; the pair is consistent here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++fb::bench::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++fb::bench::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
