#include "core/reflection/ObjectFactory.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "core/reflection/TypeRegistry.h"

namespace Vyr
{
namespace
{

struct FactoryTable
{
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, ObjectFactory> factories;
};

FactoryTable& Table()
{
    // Registrations are applied from the registry, which may happen during static
    // initialisation; a function-local static is constructed before the first of them uses it.
    static FactoryTable table;
    return table;
}

}  // namespace

void RegisterObjectFactory(std::type_index type, ObjectFactory factory)
{
    auto& table = Table();
    const std::unique_lock lock(table.mutex);
    table.factories.insert_or_assign(type, factory);
}

ObjectFactory FindObjectFactory(std::type_index type)
{
    TypeRegistry::Instance().ApplyLinked();
    auto& table = Table();
    const std::shared_lock lock(table.mutex);
    const auto found = table.factories.find(type);
    return found == table.factories.end() ? nullptr : found->second;
}

}  // namespace Vyr
