/*
 * Holds type descriptions per module until they are needed, then installs each module's batch as a
 * whole or not at all. Collect and CollectFault only queue; Apply, Register and the lookups drive
 * the queue through ApplyLinked, ApplyLocked and Install, which fills the lookup maps. One mutex
 * guards the queue and the maps: changes hold it exclusively, lookups share it. ApplyLinked takes
 * the exclusive lock itself, so it has to finish before its caller locks. It also throws for a
 * broken linked module, and so do the lookups that start with it.
 */
#include "core/reflection/TypeRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "core/Object.h"
#include "core/reflection/Assembly.h"

namespace Vyr
{
namespace
{

// Turns a fault into text when it is collected, so Install later joins plain strings. `fault` must
// not be null, as it is rethrown to find its type.
std::string FaultText(std::exception_ptr fault)
{
    try
    {
        std::rethrow_exception(std::move(fault));
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}

}  // namespace

TypeRegistry& TypeRegistry::Instance()
{
    // Registrations are collected from static initialisers of several modules; a function-local
    // static exists before the first of them needs it.
    static TypeRegistry registry;
    return registry;
}

// The caller holds `mutex_` exclusively. New modules go to the end, so linked modules are later
// applied in the order they first collected something. The reference is good only until `pending_`
// next changes.
TypeRegistry::Pending& TypeRegistry::PendingOf(Assembly& assembly)
{
    const auto found =
        std::find_if(pending_.begin(), pending_.end(),
                     [&assembly](const Pending& pending) { return pending.assembly == &assembly; });
    if (found != pending_.end())
    {
        return *found;
    }
    return pending_.emplace_back(Pending{&assembly, {}, {}});
}

// Call with `mutex_` held after each change to `pending_`. The flag is recomputed rather than
// cleared, because one module leaving the queue may leave other linked ones behind; an entry that
// failed still counts.
void TypeRegistry::UpdateLinkedPending() noexcept
{
    const bool any = std::any_of(pending_.begin(), pending_.end(),
                                 [](const Pending& pending)
                                 { return pending.assembly->LoadingKind() == Assembly::Loading::Linked; });
    linkedPending_.store(any, std::memory_order_release);
}

void TypeRegistry::Collect(Assembly& assembly, TypeInfo::Description description) noexcept
{
    try
    {
        const std::unique_lock lock(mutex_);
        Pending& pending = PendingOf(assembly);
        // Copied before the description is moved away, so that messages can still name the type
        // afterwards.
        std::string fullName = description.fullName;
        pending.registrations.push_back(Collected{std::move(fullName), std::move(description), {}});
        UpdateLinkedPending();
    }
    catch (...)
    {
        // Unwinding has already released the lock here, so CollectFault can take it again. The
        // name is left empty, and Install then reports the fault text alone.
        CollectFault(assembly, {}, std::current_exception());
    }
}

void TypeRegistry::CollectFault(Assembly& assembly, std::string_view fullName,
                                std::exception_ptr fault) noexcept
{
    try
    {
        const std::unique_lock lock(mutex_);
        Pending& pending = PendingOf(assembly);
        // An entry without a description makes Install refuse the module's whole batch.
        pending.registrations.push_back(
            Collected{std::string(fullName), std::nullopt, FaultText(std::move(fault))});
        UpdateLinkedPending();
    }
    catch (...)
    {
        // Out of memory while loading a module: the module cannot be told apart from a whole one
        // any more, and nothing can be reported from a static initialiser.
        std::terminate();
    }
}

void TypeRegistry::Apply(Assembly& assembly)
{
    if (assembly.LoadingKind() == Assembly::Loading::Linked)
    {
        // The program's own modules come first, as they would for any lookup.
        ApplyLinked();
    }
    // For a linked module ApplyLinked has usually emptied the queue entry already, and the search
    // then finds nothing to do.
    const std::unique_lock lock(mutex_);
    const auto found =
        std::find_if(pending_.begin(), pending_.end(),
                     [&assembly](const Pending& pending) { return pending.assembly == &assembly; });
    if (found != pending_.end())
    {
        ApplyLocked(*found);
    }
}

void TypeRegistry::ApplyLinked()
{
    // Keeps ordinary lookups off the exclusive lock once no linked module is waiting.
    if (!linkedPending_.load(std::memory_order_acquire))
    {
        return;
    }
    const std::unique_lock lock(mutex_);
    // The modules are listed first because ApplyLocked erases from `pending_`, which must not
    // happen while a loop walks it.
    std::vector<Assembly*> linked;
    for (const Pending& pending : pending_)
    {
        if (pending.assembly->LoadingKind() == Assembly::Loading::Linked)
        {
            linked.push_back(pending.assembly);
        }
    }
    std::string failures;
    for (Assembly* assembly : linked)
    {
        try
        {
            ApplyLocked(PendingOf(*assembly));
        }
        catch (const Exception& e)
        {
            // A broken module of the program stays pending, so every lookup reports it.
            failures += failures.empty() ? e.Message() : "; " + e.Message();
        }
    }
    if (!failures.empty())
    {
        throw InvalidOperationException(failures);
    }
}

// Needs `mutex_` held exclusively. On success the entry is erased, so `pending` is dangling when
// this returns.
void TypeRegistry::ApplyLocked(Pending& pending)
{
    // The registrations were used up by the first attempt, so later attempts repeat its message
    // instead of installing an empty batch.
    if (!pending.failure.empty())
    {
        throw InvalidOperationException(pending.failure);
    }
    Assembly& assembly = *pending.assembly;
    try
    {
        static_cast<void>(Install(assembly, std::move(pending.registrations)));
    }
    catch (const Exception& e)
    {
        pending.registrations.clear();
        pending.failure = e.Message();
        UpdateLinkedPending();
        throw;
    }
    std::erase_if(pending_, [&assembly](const Pending& entry) { return entry.assembly == &assembly; });
    UpdateLinkedPending();
}

// Works in two passes: the first builds and checks everything and gathers every fault, the second
// changes the registry. A rejected batch therefore leaves the maps untouched, and one message
// names all its faults.
std::vector<const TypeInfo*> TypeRegistry::Install(Assembly& assembly, std::vector<Collected> registrations)
{
    std::vector<std::string> faults;
    std::vector<std::unique_ptr<TypeInfo>> built;
    built.reserve(registrations.size());
    std::vector<std::pair<std::type_index, const std::string*>> inBatch;
    inBatch.reserve(registrations.size());
    for (Collected& registration : registrations)
    {
        if (!registration.description)
        {
            faults.push_back(registration.fullName.empty()
                                 ? registration.fault
                                 : registration.fullName + ": " + registration.fault);
            continue;
        }
        const std::type_index type = registration.description->type;
        const auto existing = byType_.find(type);
        // Only a second registration from the same assembly is a fault. A type known from another
        // assembly is accepted and replaces the earlier one below.
        if (existing != byType_.end() && existing->second->GetAssembly() == &assembly)
        {
            faults.push_back("type registered twice: " + registration.fullName);
            continue;
        }
        // Noted before the TypeInfo is built, so a duplicate is reported even when building fails.
        // The pointer stays good because `registrations` is not resized and only the description
        // is moved out.
        inBatch.emplace_back(type, &registration.fullName);
        try
        {
            built.push_back(std::make_unique<TypeInfo>(std::move(*registration.description), &assembly));
        }
        catch (const Exception& e)
        {
            faults.push_back(e.Message());
        }
    }
    // Sorted, a type the batch holds twice stands next to itself; the later registration is named.
    std::stable_sort(inBatch.begin(), inBatch.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Three registrations of one type give two faults, at index 1 and 2.
    for (std::size_t index = 1; index < inBatch.size(); ++index)
    {
        if (inBatch[index].first == inBatch[index - 1].first)
        {
            faults.push_back("type registered twice: " + *inBatch[index].second);
        }
    }
    if (!faults.empty())
    {
        std::string text = "the types of " + std::string(assembly.Name()) + " cannot be registered: ";
        for (std::size_t index = 0; index < faults.size(); ++index)
        {
            // Faults "a" and "b" end the message with "a; b".
            text += (index == 0 ? "" : "; ") + faults[index];
        }
        throw InvalidOperationException(text);
    }

    // Everything is checked: from here on only memory can run out.
    types_.reserve(types_.size() + built.size());
    assembly.types_.reserve(assembly.types_.size() + built.size());
    std::vector<std::pair<const TypeInfo*, const TypeInfo*>> replaced;
    std::vector<const TypeInfo*> installed;
    installed.reserve(built.size());
    for (std::unique_ptr<TypeInfo>& info : built)
    {
        // The id is the position plus one: with 5 types present, a batch of two gets 6 and 7.
        info->id_ = static_cast<std::uint32_t>(types_.size() + 1);
        const TypeInfo& type = *types_.emplace_back(std::move(info));
        // Looked up before the assignment below, which would overwrite the only link from this
        // type to its old registration.
        if (const auto existing = byType_.find(type.Type()); existing != byType_.end())
        {
            replaced.emplace_back(existing->second, &type);
        }
        byType_.insert_or_assign(type.Type(), &type);
        byFullName_.insert_or_assign(std::string(type.FullName()), &type);
        // Different types may share a simple name, so this list grows, while the two maps above
        // keep the latest type per key.
        bySimpleName_[std::string(type.Name())].push_back(&type);
        if (type.Factory() != nullptr)
        {
            RegisterObjectFactory(type.Type(), type.Factory());
        }
        assembly.types_.push_back(&type);
        installed.push_back(&type);
    }
    if (!replaced.empty())
    {
        // Types that already found their base follow it to the new registration; their field
        // layouts are rebuilt on next use.
        for (const auto& [old, fresh] : replaced)
        {
            for (const auto& type : types_)
            {
                type->RetargetBase(*old, *fresh);
            }
        }
        // Raised once per batch, however many types it replaced, and only after the bases are
        // retargeted.
        replacements_.fetch_add(1, std::memory_order_acq_rel);
    }
    return installed;
}

const TypeInfo& TypeRegistry::Register(TypeInfo::Description description, Assembly& assembly)
{
    ApplyLinked();
    const std::unique_lock lock(mutex_);
    std::vector<Collected> batch;
    std::string fullName = description.fullName;
    batch.push_back(Collected{std::move(fullName), std::move(description), {}});
    // One registration goes in, so Install either throws or returns exactly one type.
    return *Install(assembly, std::move(batch)).front();
}

// `type` must name a base. The answer is cached in `base_` while the shared lock is held, so a
// replacement in Install cannot slip in between the lookup and the store and leave an outdated
// base behind.
const TypeInfo& TypeRegistry::ResolveBase(const TypeInfo& type)
{
    ApplyLinked();
    const std::shared_lock lock(mutex_);
    const auto found = byType_.find(*type.baseType_);
    if (found == byType_.end())
    {
        throw InvalidOperationException("the base of " + std::string(type.FullName()) + " is not registered");
    }
    type.base_.store(found->second, std::memory_order_release);
    return *found->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName)
{
    ApplyLinked();
    const std::shared_lock lock(mutex_);
    const auto found = byFullName_.find(fullName);
    return found == byFullName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type)
{
    ApplyLinked();
    const std::shared_lock lock(mutex_);
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

// Returns a copy, which the caller can walk without the lock while other modules register.
std::vector<const TypeInfo*> TypeRegistry::FindBySimpleName(std::string_view name)
{
    ApplyLinked();
    const std::shared_lock lock(mutex_);
    const auto found = bySimpleName_.find(name);
    return found == bySimpleName_.end() ? std::vector<const TypeInfo*>{} : found->second;
}

// Types come in installation order, and replaced registrations are still among them, since
// `types_` keeps them.
std::vector<const TypeInfo*> TypeRegistry::GetTypes()
{
    ApplyLinked();
    const std::shared_lock lock(mutex_);
    std::vector<const TypeInfo*> types;
    types.reserve(types_.size());
    for (const auto& type : types_)
    {
        types.push_back(type.get());
    }
    return types;
}

// Looks up the object's exact runtime type: an unregistered class throws even when its base is
// registered.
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
