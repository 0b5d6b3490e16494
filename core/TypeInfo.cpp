/*
 * Holds the runtime description of one type: its names, base, attributes, fields, static methods
 * and factory. The constructor takes over the lists of a Description and indexes the fields by
 * name, and the lookups then hand out pointers into those lists, which stay valid only while this
 * object lives. The base is resolved through TypeRegistry on first use and cached, and both
 * IsSubclassOf and the inheriting GetAttributes climb the chain through Base.
 */
#include "core/TypeInfo.h"

#include "core/Exception.h"
#include "core/Object.h"
#include "core/TypeRegistry.h"

namespace Vyr
{

TypeInfo::TypeInfo(Description description, const class Assembly* assembly)
    : fullName_(std::move(description.fullName)),
      type_(description.type),
      assembly_(assembly),
      baseType_(description.baseType),
      toBase_(description.toBase),
      isAbstract_(description.isAbstract),
      isGeneric_(description.isGeneric),
      factory_(description.factory),
      toObject_(description.toObject),
      fromObject_(description.fromObject),
      attributes_(std::move(description.attributes)),
      fields_(std::move(description.fields)),
      staticMethods_(std::move(description.staticMethods))
{
    // Searching back from the first '<' keeps dots inside generic arguments out of the split:
    // "Game.List<Game.Item>" gives "List<Game.Item>". name_ is a view into fullName_, so that
    // string must not change afterwards.
    const auto lastDot = fullName_.rfind('.', fullName_.find('<'));
    name_ = lastDot == std::string::npos ? std::string_view(fullName_)
                                         : std::string_view(fullName_).substr(lastDot + 1);
    fieldIndex_.reserve(fields_.size());
    for (std::size_t index = 0; index < fields_.size(); ++index)
    {
        if (!fieldIndex_.emplace(fields_[index].Name(), index).second)
        {
            throw InvalidOperationException("field " + std::string(fields_[index].Name()) +
                                            " registered twice in " + fullName_);
        }
    }
}

const TypeInfo* TypeInfo::Base() const
{
    // A type without a base ends the chain here. A base that is named but not registered throws
    // instead, and since nothing is cached then, a later call looks again.
    if (!baseType_)
    {
        return nullptr;
    }
    const auto* base = base_.load(std::memory_order_acquire);
    if (base == nullptr)
    {
        base = TypeRegistry::Instance().Find(*baseType_);
        if (base == nullptr)
        {
            throw InvalidOperationException("the base of " + fullName_ + " is not registered");
        }
        // The release store pairs with the acquire load above, so a thread that sees the pointer
        // also sees what was written before it.
        base_.store(base, std::memory_order_release);
    }
    return base;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const
{
    // The walk starts at the base, so a type is not a subclass of itself.
    for (const auto* type = Base(); type != nullptr; type = type->Base())
    {
        if (type == &other)
        {
            return true;
        }
    }
    return false;
}

std::vector<const Attribute*> TypeInfo::DeclaredAttributes() const
{
    std::vector<const Attribute*> attributes;
    attributes.reserve(attributes_.size());
    for (const auto& attribute : attributes_)
    {
        attributes.push_back(attribute.get());
    }
    return attributes;
}

std::vector<const Attribute*> TypeInfo::GetAttributes(bool inherit) const
{
    if (!inherit)
    {
        return DeclaredAttributes();
    }
    std::vector<const Attribute*> attributes;
    // Attributes of the type itself come first, then those of each base; duplicates are kept.
    for (const auto* type = this; type != nullptr; type = type->Base())
    {
        for (const auto& attribute : type->attributes_)
        {
            attributes.push_back(attribute.get());
        }
    }
    return attributes;
}

std::unique_ptr<Object> TypeInfo::CreateInstance() const
{
    if (factory_ == nullptr)
    {
        throw NotSupportedException("cannot create an instance of " + fullName_);
    }
    return factory_();
}

// Looks at this type alone, never at its bases; an unknown name gives null.
const FieldInfo* TypeInfo::FindDeclaredField(std::string_view name) const noexcept
{
    const auto found = fieldIndex_.find(name);
    return found == fieldIndex_.end() ? nullptr : &fields_[found->second];
}

std::vector<const StaticMethodInfo*> TypeInfo::FindStaticMethods(std::string_view name) const
{
    std::vector<const StaticMethodInfo*> found;
    for (const auto& method : staticMethods_)
    {
        if (method.Name() == name)
        {
            found.push_back(&method);
        }
    }
    return found;
}

}  // namespace Vyr
