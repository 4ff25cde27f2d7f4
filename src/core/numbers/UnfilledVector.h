#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarnwick {

// An allocator whose vectors leave the room they grow by unwritten: a
// resize of millions of numbers that other threads then fill would
// otherwise write every page once on the calling thread first, and on a
// fresh mapping that first write is where the page is faulted in. The
// threads that fill the room fault it in side by side instead. Values
// given to the vector are written as usual.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };

    UnfilledAllocator() noexcept = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {
    }

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments)
    {
        std::construct_at(at, std::forward<Arguments>(arguments)...);
    }
};

// A vector of plain values whose resize(count) leaves the new values
// unwritten until the caller writes them; resize(count, value) fills.
template <typename T>
using UnfilledVector = std::vector<T, UnfilledAllocator<T>>;

} // namespace tarnwick
