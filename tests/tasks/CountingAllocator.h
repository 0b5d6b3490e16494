#pragma once

// Replaces the global allocator of the one program that includes this header (a test or a
// benchmark) with one that counts its calls, to show which operations never reach it. Include
// it from exactly one source file of the program.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace Vyr::Testing
{

inline std::size_t globalAllocations = 0;

}  // namespace Vyr::Testing

// Out of line, so the compiler does not pair an inlined malloc with the standard delete.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    ++Vyr::Testing::globalAllocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))  // NOLINT(cppcoreguidelines-no-malloc)
    {
        return block;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}
[[gnu::noinline]] void operator delete(void* block, std::size_t /*size*/) noexcept
{
    std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}
