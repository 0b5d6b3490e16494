#pragma once

#include <vector>

#include "core/Object.h"
#include "core/containers/PooledContainer.h"

namespace Vyr
{

/// A pooled list: a std::vector that comes from the object pool and goes back to it, emptied,
/// when its handle is disposed. Each element type has its own pool queue.
///
///     auto tasks = ListComponent<VyrTask>::Create();
///     tasks->push_back(...);
///     // returned to the pool when `tasks` goes out of scope
template <typename T>
class ListComponent final : public Object, public std::vector<T>
{
public:
    using std::vector<T>::vector;

    /// An idle list of exactly this type from the pool, or a new empty one.
    [[nodiscard]] static PooledContainer<ListComponent> Create()
    {
        return PooledContainer<ListComponent>::Fetch();
    }
};

}  // namespace Vyr
