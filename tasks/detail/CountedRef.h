#pragma once

#include <utility>

#include "tasks/detail/FrameAllocator.h"

namespace Vyr::Detail
{

/// A counted reference to an object that several owners share, such as a latch that outlives
/// its waiter or a token's state that outlives the token; the last reference frees the object.
/// `T` counts its references with `AddRef()` and `Release()`, usually by deriving from
/// `Counted<T>`. Not atomic: main thread only, like the tasks.
template <typename T>
class CountedRef
{
public:
    CountedRef() noexcept = default;
    explicit CountedRef(T* object) noexcept : object_(object)
    {
        if (object_ != nullptr)
        {
            object_->AddRef();
        }
    }
    CountedRef(const CountedRef& other) noexcept : CountedRef(other.object_) {}
    CountedRef(CountedRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    CountedRef& operator=(CountedRef other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~CountedRef()
    {
        if (object_ != nullptr)
        {
            object_->Release();
        }
    }

    [[nodiscard]] explicit operator bool() const noexcept { return object_ != nullptr; }
    [[nodiscard]] T* operator->() const noexcept { return object_; }
    [[nodiscard]] T& operator*() const noexcept { return *object_; }
    [[nodiscard]] T* Get() const noexcept { return object_; }

private:
    T* object_ = nullptr;
};

/// The base of objects shared through `CountedRef`: counts the references and frees the object
/// with the last one. The memory comes from the frame allocator, so making and dropping such
/// objects in a steady state allocates nothing.
template <typename Derived>
class Counted : public FrameAllocated
{
public:
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    Counted(Counted&&) = delete;
    Counted& operator=(Counted&&) = delete;

    /// A new object, with the one reference returned.
    template <typename... Args>
    [[nodiscard]] static CountedRef<Derived> Make(Args&&... args)
    {
        return CountedRef<Derived>(new Derived(std::forward<Args>(args)...));
    }

    void AddRef() noexcept { ++references_; }
    void Release() noexcept
    {
        if (--references_ == 0)
        {
            delete static_cast<Derived*>(this);
        }
    }

protected:
    Counted() noexcept = default;
    ~Counted() = default;

private:
    int references_ = 0;
};

}  // namespace Vyr::Detail
