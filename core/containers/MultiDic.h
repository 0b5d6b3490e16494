#pragma once

#include <unordered_map>
#include <vector>

#include "core/ObjectPool.h"
#include "core/containers/ListComponent.h"
#include "core/containers/MultiValueMap.h"
#include "core/containers/PooledContainer.h"

namespace Vyr
{

/// A std::unordered_map from a key to a list of values whose lists come from the object pool and
/// go back to it, emptied, when their key goes away; for tables whose keys come and go every frame
/// (the timer component's due times).
template <typename T, typename K>
class MultiDic
    : public CollectionDetail::MultiValueMap<std::unordered_map<T, PooledContainer<ListComponent<K>>>>
{
public:
    /// What every absent key reads as; shared like MultiMap's.
    std::vector<K> Empty;

    /// The stored list of t, or the shared Empty list.
    [[nodiscard]] std::vector<K>& operator[](const T& t)
    {
        std::vector<K>* list = this->Find(t);
        return list != nullptr ? *list : Empty;
    }

    /// Puts `count` new empty lists with room for `capacity` values each into the pool, so that
    /// the first keys allocate nothing.
    static void Precache(int count, int capacity)
    {
        ObjectPool* pool = ObjectPool::Instance();
        if (pool == nullptr)
        {
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            auto list = std::make_unique<ListComponent<K>>();
            list->reserve(static_cast<std::size_t>(capacity));
            pool->Recycle(std::move(list));
        }
    }
};

}  // namespace Vyr
