#pragma once

#include <unordered_set>

#include "core/Object.h"
#include "core/containers/PooledContainer.h"

namespace Vyr
{

/// A pooled set: a std::unordered_set that comes from the object pool and goes back to it,
/// emptied, when its handle is disposed. Each element type has its own pool queue.
template <typename T>
class HashSetComponent final : public Object, public std::unordered_set<T>
{
public:
    using std::unordered_set<T>::unordered_set;

    /// An idle set of exactly this type from the pool, or a new empty one.
    [[nodiscard]] static PooledContainer<HashSetComponent> Create()
    {
        return PooledContainer<HashSetComponent>::Fetch();
    }
};

}  // namespace Vyr
