#pragma once

#include <memory>
#include <utility>

#include "core/ObjectPool.h"

namespace Vyr
{

/// A container on loan from the object pool. Disposing it (or leaving its scope, on any path)
/// empties the container, keeping its capacity, and returns it to the pool, so a temporary list
/// built every frame allocates nothing once warm. It can be disposed only once: the handle is
/// empty afterwards. Without a registered pool the container is simply made and destroyed.
template <typename Container>
class PooledContainer
{
public:
    PooledContainer() = default;
    explicit PooledContainer(std::unique_ptr<Container> container) noexcept : container_(std::move(container))
    {
    }

    /// An idle container from the pool, or a new empty one.
    [[nodiscard]] static PooledContainer Fetch()
    {
        ObjectPool* pool = ObjectPool::Instance();
        return PooledContainer(pool != nullptr ? pool->Fetch<Container>() : std::make_unique<Container>());
    }

    PooledContainer(const PooledContainer&) = delete;
    PooledContainer& operator=(const PooledContainer&) = delete;
    PooledContainer(PooledContainer&& other) noexcept = default;
    PooledContainer& operator=(PooledContainer&& other) noexcept
    {
        if (this != &other)
        {
            Dispose();
            container_ = std::move(other.container_);
        }
        return *this;
    }
    ~PooledContainer() { Dispose(); }

    /// Empties the container and hands it back to the pool; does nothing the second time.
    void Dispose() noexcept
    {
        if (!container_)
        {
            return;
        }
        container_->clear();
        if (ObjectPool* pool = ObjectPool::Instance())
        {
            pool->Recycle(std::move(container_));
        }
        container_.reset();
    }

    [[nodiscard]] Container* Get() const noexcept { return container_.get(); }
    [[nodiscard]] Container& operator*() const noexcept { return *container_; }
    [[nodiscard]] Container* operator->() const noexcept { return container_.get(); }
    [[nodiscard]] explicit operator bool() const noexcept { return container_ != nullptr; }

private:
    std::unique_ptr<Container> container_;
};

}  // namespace Vyr
