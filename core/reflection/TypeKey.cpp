#include "core/reflection/TypeKey.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Vyr
{

namespace
{

// One table for the process: the core module holds it, whichever module asks. A lookup by the
// type_info's address comes first; the name decides for a type_info object not seen yet (another
// module's copy of it, say).
struct KeyTable
{
    std::mutex mutex;
    std::unordered_map<const std::type_info*, TypeKey::Value> byAddress;
    std::unordered_map<std::type_index, TypeKey::Value> byType;

    TypeKey::Value KeyOf(std::type_index type)
    {
        return byType.try_emplace(type, static_cast<TypeKey::Value>(byType.size() + 1)).first->second;
    }
};

KeyTable& Keys()
{
    static KeyTable table;
    return table;
}

}  // namespace

TypeKey::Value TypeKey::Of(const std::type_info& type)
{
    KeyTable& keys = Keys();
    const std::lock_guard lock(keys.mutex);
    if (const auto found = keys.byAddress.find(&type); found != keys.byAddress.end())
    {
        return found->second;
    }
    const Value key = keys.KeyOf(std::type_index(type));
    keys.byAddress.emplace(&type, key);
    return key;
}

TypeKey::Value TypeKey::Of(std::type_index type)
{
    KeyTable& keys = Keys();
    const std::lock_guard lock(keys.mutex);
    return keys.KeyOf(type);
}

}  // namespace Vyr
