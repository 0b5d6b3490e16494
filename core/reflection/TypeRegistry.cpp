#include "core/reflection/TypeRegistry.h"

#include <mutex>

#include "core/reflection/Assembly.h"
#include "core/Object.h"

namespace Vyr
{

TypeRegistry& TypeRegistry::Instance()
{
    // Registrations run from static initialisers of several modules; a function-local static
    // exists before the first of them needs it.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Register(TypeInfo::Description description, Assembly& assembly)
{
    const TypeInfo* registered = nullptr;
    {
        const std::unique_lock lock(mutex_);
        const auto existing = byType_.find(description.type);
        if (existing != byType_.end())
        {
            if (existing->second->GetAssembly() == &assembly)
            {
                throw InvalidOperationException("type registered twice: " + description.fullName);
            }
            replacedTypes_.store(true, std::memory_order_release);
        }
        const auto factory = description.factory;
        const auto& type = types_.emplace_back(std::move(description), &assembly);
        byType_.insert_or_assign(type.Type(), &type);
        byFullName_.insert_or_assign(std::string(type.FullName()), &type);
        bySimpleName_[std::string(type.Name())].push_back(&type);
        if (factory != nullptr)
        {
            RegisterObjectFactory(type.Type(), factory);
        }
        registered = &type;
    }
    assembly.Add(*registered);
    return *registered;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const
{
    const std::shared_lock lock(mutex_);
    const auto found = byFullName_.find(fullName);
    return found == byFullName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    const std::shared_lock lock(mutex_);
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> TypeRegistry::FindBySimpleName(std::string_view name) const
{
    const std::shared_lock lock(mutex_);
    const auto found = bySimpleName_.find(name);
    return found == bySimpleName_.end() ? std::vector<const TypeInfo*>{} : found->second;
}

std::vector<const TypeInfo*> TypeRegistry::GetTypes() const
{
    const std::shared_lock lock(mutex_);
    std::vector<const TypeInfo*> types;
    types.reserve(types_.size());
    for (const auto& type : types_)
    {
        types.push_back(&type);
    }
    return types;
}

const TypeInfo& TypeOf(const Object& object)
{
    const auto* type = TypeRegistry::Instance().Find(std::type_index(typeid(object)));
    if (type == nullptr)
    {
        throw InvalidOperationException("type is not registered: " + std::string(typeid(object).name()));
    }
    return *type;
}

}  // namespace Vyr
