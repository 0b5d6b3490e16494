/*
 * Holds the description of a registered type and answers questions about its bases, attributes,
 * fields and static methods. The constructor takes over the description and indexes the type's own
 * fields; whatever depends on other types waits until it is asked for. Base() resolves the parent
 * through the registry, and Layout() walks that chain to build a field table, cached until the
 * registry's replacement generation moves on. Fields, FindField and FindFieldByNumber all read
 * that table, and the depth in its entries tells InheritedFieldAddress how far to climb.
 */
#include "core/reflection/TypeInfo.h"

#include <algorithm>

#include "core/Object.h"
#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistry.h"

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
    // The search for the last dot stops at the first '<', so dots inside template arguments don't
    // count: "Vyr.List<Vyr.Item>" gives "List<Vyr.Item>". The result is a view into fullName_,
    // which must therefore never change.
    const auto lastDot = fullName_.rfind('.', fullName_.find('<'));
    name_ = lastDot == std::string::npos ? std::string_view(fullName_)
                                         : std::string_view(fullName_).substr(lastDot + 1);
    // The keys are views of the names held in fields_, so that vector must stay untouched once the
    // index is built.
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
    if (!baseType_)
    {
        return nullptr;
    }
    // An empty base_ here means not yet resolved, as a root has already returned above.
    if (const auto* base = base_.load(std::memory_order_acquire))
    {
        return base;
    }
    return &TypeRegistry::Instance().ResolveBase(*this);
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const
{
    for (const auto* type = Base(); type != nullptr; type = type->Base())
    {
        // Types are compared by address, so a replaced type and its successor count as different.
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
        // The attributes stay owned by this TypeInfo; callers only borrow the pointers.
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

const FieldInfo* TypeInfo::FindDeclaredField(std::string_view name) const noexcept
{
    const auto found = fieldIndex_.find(name);
    return found == fieldIndex_.end() ? nullptr : &fields_[found->second];
}

const TypeInfo::FieldLayout& TypeInfo::Layout() const
{
    // The generation is read once, before building. If a base is replaced during the build, the
    // layout carries the older number and the next call builds afresh.
    const std::uint64_t generation = TypeRegistry::Instance().ReplacementGeneration();
    const auto current = [this, generation]
    {
        const auto* layout = layout_.load(std::memory_order_acquire);
        return layout != nullptr && layout->generation == generation ? layout : nullptr;
    };
    if (const auto* layout = current())
    {
        return *layout;
    }
    const std::lock_guard lock(layoutMutex_);
    // Another thread may have stored a layout while this one waited for the lock, so the check is
    // repeated.
    if (const auto* layout = current())
    {
        return *layout;
    }
    // If the build throws, nothing has been stored, and the next call tries again.
    std::unique_ptr<FieldLayout> built = BuildLayout();
    built->generation = generation;
    const FieldLayout* kept = layouts_.emplace_back(std::move(built)).get();
    // The release pairs with the acquire load above, so a reader that sees the pointer also sees
    // the finished tables.
    layout_.store(kept, std::memory_order_release);
    return *kept;
}

std::unique_ptr<TypeInfo::FieldLayout> TypeInfo::BuildLayout() const
{
    std::vector<const TypeInfo*> chain;
    for (const auto* type = this; type != nullptr; type = type->Base())
    {
        chain.push_back(type);
    }
    auto layout = std::make_unique<FieldLayout>();
    for (auto level = chain.rbegin(); level != chain.rend(); ++level)
    {
        // Depth counts the steps from this type to the declaring one. For a chain C, B, A the walk
        // starts at A with distance 3, giving depth 2, and ends at C with depth 0.
        const int depth = static_cast<int>(std::distance(level, chain.rend())) - 1;
        for (const auto& field : (*level)->fields_)
        {
            const auto index = layout->entries.size();
            if (!layout->byName.emplace(field.Name(), index).second)
            {
                throw InvalidOperationException("The class " + fullName_ + " has more than one field named " +
                                                std::string(field.Name()));
            }
            // A field without a positive number is still listed and found by name, but has no
            // entry by number.
            if (field.Number() > 0 && !layout->byNumber.emplace(field.Number(), index).second)
            {
                throw InvalidOperationException("The class " + fullName_ +
                                                " has more than one field numbered " +
                                                std::to_string(field.Number()));
            }
            layout->entries.push_back({&field, depth});
        }
    }
    constexpr int DenseLimit = 1024;
    int largest = 0;
    for (const auto& [number, index] : layout->byNumber)
    {
        largest = std::max(largest, number);
    }
    // Small numbers get a direct table: fields numbered 1 and 3 at entries 0 and 1 give {-1, 0,
    // -1, 1}. With no numbers at all it is just {-1}. From 1024 up the table stays empty and
    // lookups use the hash map.
    if (largest < DenseLimit)
    {
        layout->byNumberDense.assign(static_cast<std::size_t>(largest) + 1, -1);
        for (const auto& [number, index] : layout->byNumber)
        {
            layout->byNumberDense[static_cast<std::size_t>(number)] = static_cast<int>(index);
        }
    }
    return layout;
}

std::span<const TypeInfo::FieldEntry> TypeInfo::Fields() const
{
    return Layout().entries;
}

const TypeInfo::FieldEntry* TypeInfo::FindField(std::string_view name) const
{
    // Index and entries must come from the same layout, so it is fetched once; a second call could
    // return a rebuilt one.
    const auto& layout = Layout();
    const auto found = layout.byName.find(name);
    return found == layout.byName.end() ? nullptr : &layout.entries[found->second];
}

const TypeInfo::FieldEntry* TypeInfo::FindFieldByNumber(int number) const
{
    const auto& layout = Layout();
    if (!layout.byNumberDense.empty() || layout.byNumber.empty())
    {
        // The range check comes before the cast to an index, so negative or too large numbers end
        // here as not found.
        if (number < 0 || static_cast<std::size_t>(number) >= layout.byNumberDense.size())
        {
            return nullptr;
        }
        const int index = layout.byNumberDense[static_cast<std::size_t>(number)];
        return index < 0 ? nullptr : &layout.entries[static_cast<std::size_t>(index)];
    }
    const auto found = layout.byNumber.find(number);
    return found == layout.byNumber.end() ? nullptr : &layout.entries[found->second];
}

void* TypeInfo::InheritedFieldAddress(void* self, const FieldEntry& entry) const noexcept
{
    const auto* type = this;
    for (int step = 0; step < entry.depth; ++step)
    {
        // The pointer moves before the type does, because the cast to the base belongs to the type
        // that self points to at that moment.
        self = type->ToBase(self);
        // The layout was built by walking these bases, so they are resolved already.
        type = type->base_.load(std::memory_order_acquire);
    }
    return entry.field->Access(self);
}

std::vector<const StaticMethodInfo*> TypeInfo::FindStaticMethods(std::string_view name) const
{
    // Overloads share a name, so the scan goes through the whole list; an unknown name gives an
    // empty result.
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
