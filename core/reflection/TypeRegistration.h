#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "core/Object.h"
#include "core/reflection/Assembly.h"
#include "core/reflection/ObjectFactory.h"
#include "core/reflection/StaticMethodInfo.h"
#include "core/reflection/TypeInfo.h"
#include "core/reflection/TypeRegistry.h"

namespace Vyr
{

/// Collects what a registration says about T. Given to the body of VYR_REGISTER_TYPE as `type`:
///
///     VYR_REGISTER_TYPE(Vyr::Client::Foo, "Vyr.Client.Foo")
///     {
///         type.Base<Vyr::Object>();
///         type.Attribute<EnableClassAttribute>();
///         type.StaticMethod<&Foo::Start>("Start");
///         VYR_FIELD(Name, 1);          // type.Field<&Foo::Name>("Name", 1)
///     }
template <typename T>
class TypeBuilder
{
public:
    using Type = T;
    /// The largest field number Protocol Buffers allows.
    static constexpr int MaxFieldNumber = (1 << 29) - 1;

    explicit TypeBuilder(std::string fullName)
        : description_{.fullName = std::move(fullName), .type = typeid(T)}
    {
        description_.isAbstract = std::is_abstract_v<T>;
        description_.isGeneric = description_.fullName.find('<') != std::string::npos;
        if constexpr (std::is_base_of_v<Object, T>)
        {
            description_.toObject = [](void* self) noexcept -> Object* { return static_cast<T*>(self); };
            description_.fromObject = [](Object* object) noexcept -> void*
            {
                if constexpr (requires { static_cast<T*>(object); })
                {
                    return static_cast<T*>(object);
                }
                else
                {
                    return dynamic_cast<T*>(object);
                }
            };
        }
    }

    /// Names the registered base class; its fields come before T's, its attributes are inherited.
    template <typename B>
    TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
        description_.baseType = std::type_index(typeid(B));
        description_.toBase = [](void* self) noexcept -> void*
        { return static_cast<B*>(static_cast<T*>(self)); };
        return *this;
    }

    /// Marks a class that is abstract in use although C++ could construct it.
    TypeBuilder& Abstract()
    {
        description_.isAbstract = true;
        return *this;
    }

    /// Marks an instance of a class template, which whole-registry passes skip.
    TypeBuilder& Generic()
    {
        description_.isGeneric = true;
        return *this;
    }

    /// Attaches an attribute made from `arguments`.
    template <typename A, typename... Arguments>
    TypeBuilder& Attribute(Arguments&&... arguments)
    {
        static_assert(std::is_base_of_v<::Vyr::Attribute, A>, "attributes derive from Vyr::Attribute");
        description_.attributes.push_back(std::make_unique<const A>(std::forward<Arguments>(arguments)...));
        return *this;
    }

    /// Adds a serialized data member under its document `name`; `number` is its Protocol Buffers
    /// field number (0 leaves it out of Protocol Buffers). Fields serialize in registration order,
    /// after the base's. The member's codec comes from core/serialization/ValueCodec.h, which the
    /// registration's source file includes.
    template <auto Member>
    TypeBuilder& Field(std::string name, int number = 0, FieldOptions options = FieldOptions::None)
    {
        static_assert(std::is_member_object_pointer_v<decltype(Member)>,
                      "Field<&T::member> needs a data member");
        using Value = std::remove_cvref_t<decltype(std::declval<T&>().*Member)>;
        if (number < 0 || number > MaxFieldNumber)
        {
            throw ArgumentOutOfRangeException("field number " + std::to_string(number) + " of " + name);
        }
        description_.fields.emplace_back(
            std::move(name), number, options,
            [](void* object) noexcept -> void* { return &(static_cast<T*>(object)->*Member); },
            FieldCodecTable<Value>::Get());
        return *this;
    }

    /// Makes `Function` (a static member or free function) callable by `name`.
    template <auto Function>
    TypeBuilder& StaticMethod(std::string name)
    {
        description_.staticMethods.push_back(MakeStaticMethod<Function>(std::move(name)));
        return *this;
    }

    [[nodiscard]] TypeInfo::Description Finish() &&
    {
        if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>)
        {
            if (!description_.isAbstract)
            {
                description_.factory = &MakeObject<T>;
            }
        }
        return std::move(description_);
    }

private:
    TypeInfo::Description description_;
};

/// The static object a VYR_REGISTER_TYPE leaves behind. Its constructor runs while the module
/// loads and only collects the description into the module's pending registrations: nothing it
/// does can throw out of a static initialiser (a description that fails is collected as a fault).
/// The registrations come into force when the module's assembly is applied.
template <typename T>
class TypeRegistrar
{
public:
    using Describe = void (*)(TypeBuilder<T>& type);

    TypeRegistrar(Assembly& assembly, std::string_view fullName, Describe describe) noexcept
    {
        try
        {
            TypeBuilder<T> builder{std::string(fullName)};
            describe(builder);
            TypeRegistry::Instance().Collect(assembly, std::move(builder).Finish());
        }
        catch (...)
        {
            TypeRegistry::Instance().CollectFault(assembly, fullName, std::current_exception());
        }
    }
};

}  // namespace Vyr

#define VYR_REGISTRY_CONCAT_INNER(a, b) a##b
#define VYR_REGISTRY_CONCAT(a, b) VYR_REGISTRY_CONCAT_INNER(a, b)

#define VYR_REGISTER_TYPE_WITH_ID(CppType, fullName, id)                                                   \
    static void VYR_REGISTRY_CONCAT(VyrDescribeType, id)(::Vyr::TypeBuilder<CppType> & type);              \
    [[maybe_unused]] static const ::Vyr::TypeRegistrar<CppType> VYR_REGISTRY_CONCAT(vyrTypeRegistrar, id){ \
        ::Vyr::ModuleAssembly(), fullName, &VYR_REGISTRY_CONCAT(VyrDescribeType, id)};                     \
    static void VYR_REGISTRY_CONCAT(VyrDescribeType, id)([[maybe_unused]] ::Vyr::TypeBuilder<CppType> & type)

/// Inside a VYR_REGISTER_TYPE body: the field `member` of the registered class, named as in C++.
#define VYR_FIELD(member, ...)                                                                         \
    type.template Field<&std::remove_reference_t<decltype(type)>::Type::member>(#member __VA_OPT__(, ) \
                                                                                    __VA_ARGS__)

/// Registers CppType under `fullName` in the module's assembly; the braces that follow describe
/// it through `type` (a TypeBuilder). Put it in a source file beside the class; the module's
/// ModuleAssembly (passed here, not inside a template) is the one the type belongs to.
#define VYR_REGISTER_TYPE(CppType, fullName) VYR_REGISTER_TYPE_WITH_ID(CppType, fullName, __COUNTER__)
