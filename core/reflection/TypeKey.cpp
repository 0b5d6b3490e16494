#include "core/reflection/TypeKey.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Vyr
{

TypeKey::Value TypeKey::Of(const std::type_info& type)
{
    // One table for the process: the core module holds it, whichever module asks. A lookup by
    // the type_info's address comes first; the name decides for a type_info object not seen yet
    // (another module's copy of it, say).
    static std::mutex mutex;
    static std::unordered_map<const std::type_info*, Value> byAddress;
    static std::unordered_map<std::type_index, Value> byType;
    const std::lock_guard lock(mutex);
    if (const auto found = byAddress.find(&type); found != byAddress.end())
    {
        return found->second;
    }
    const Value key =
        byType.try_emplace(std::type_index(type), static_cast<Value>(byType.size() + 1)).first->second;
    byAddress.emplace(&type, key);
    return key;
}

}  // namespace Vyr
