/*
 * Registers a small class hierarchy at namespace scope and checks what the process-wide registry
 * then reports: names, bases, factories, attributes, static methods and the owning assembly. The
 * later assembly cases register further types at run time, under names or C++ types already in
 * use, to pin down which registration wins in which lookup. TypeInfo objects are compared by
 * address, because each registration has its own. What a case registers stays for the rest of the
 * process, so the cases share state and their order matters.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/reflection/Assembly.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/EnumHelper.h"
#include "core/reflection/ObjectFactory.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/JsonHelper.h"
#include "core/serialization/ValueCodec.h"
#include "runtime/events/BaseAttribute.h"

namespace Vyr::RegistryTest
{

// Derives from BaseAttribute, while NoteAttribute derives from Attribute directly. A query for
// BaseAttribute therefore finds the marks and leaves the note out.
class MarkAttribute : public BaseAttribute
{
public:
    explicit MarkAttribute(int kind) : Kind(kind) {}
    const int Kind;
};

class NoteAttribute : public Attribute
{
};

class Animal : public Object
{
public:
    [[nodiscard]] virtual int Legs() const = 0;
};

class Dog : public Animal
{
public:
    [[nodiscard]] int Legs() const override { return 4; }

    static int Count() { return 3; }
    static std::string Greet(const std::string& name, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
        {
            text += "hi " + name;
        }
        return text;
    }
    static void Remember(const Object* object) { remembered = object; }
    static void Fail() { throw std::runtime_error("bark"); }

    static inline const Object* remembered = nullptr;
};

class Puppy : public Dog
{
};

// Not abstract, yet without a default constructor, so its registration has no way to build an
// instance and CreateInstance throws NotSupportedException.
class NotCreatable : public Object
{
public:
    explicit NotCreatable(int value) : value(value) {}
    int value;
};

// Has no Object base: it can be registered, but IsObject is false and CreateInstance throws.
struct Plain
{
    int value = 0;
};

// The values are out of numeric order and none is 0. That keeps an entry's index apart from its
// value, and makes Color{}, the result of a failed FromString, differ from each named colour.
enum class Color : std::uint8_t
{
    Red = 1,
    Green = 5,
    Blue = 2,
};

}  // namespace Vyr::RegistryTest

template <>
struct Vyr::EnumNames<Vyr::RegistryTest::Color>
{
    using Color = Vyr::RegistryTest::Color;
    // The order here is what EnumIndex reports: Green has value 5 but index 1, Blue value 2 but
    // index 2.
    static constexpr EnumEntry<Color> Entries[] = {
        {Color::Red, "Red"}, {Color::Green, "Green"}, {Color::Blue, "Blue"}};
};

VYR_DEFINE_ASSEMBLY("Vyr.RegistryTest")
VYR_EXPORT_ASSEMBLY()

using namespace Vyr::RegistryTest;

// Dog inherits both attributes, so the expected counts for Dog change when one is added or removed
// here.
VYR_REGISTER_TYPE(Animal, "Vyr.RegistryTest.Animal")
{
    type.Base<Vyr::Object>();
    type.Attribute<MarkAttribute>(1);
    type.Attribute<NoteAttribute>();
}

// Registered before its base on purpose: bases resolve on first use.
VYR_REGISTER_TYPE(Puppy, "Vyr.RegistryTest.Puppy")
{
    type.Base<Dog>();
}

VYR_REGISTER_TYPE(Dog, "Vyr.RegistryTest.Dog")
{
    type.Base<Animal>();
    type.Attribute<MarkAttribute>(2);
    type.StaticMethod<&Dog::Count>("Count");
    type.StaticMethod<&Dog::Greet>("Greet");
    type.StaticMethod<&Dog::Remember>("Remember");
    type.StaticMethod<&Dog::Fail>("Fail");
}

VYR_REGISTER_TYPE(NotCreatable, "Vyr.RegistryTest.NotCreatable")
{
    type.Base<Vyr::Object>();
}

// The fifth registration of this assembly. The module listing test expects exactly five types and
// checks the first three by position, so a new registration changes that count and must not come
// before those three.
VYR_REGISTER_TYPE(Plain, "Vyr.RegistryTest.Plain") {}

namespace Vyr
{
namespace
{

TEST(TypeRegistryTest, TypesAreFoundByFullNameAndCppType)
{
    const auto& dog = TypeOf<RegistryTest::Dog>();
    EXPECT_EQ(dog.FullName(), "Vyr.RegistryTest.Dog");
    EXPECT_EQ(dog.Name(), "Dog");
    EXPECT_EQ(dog.Type(), std::type_index(typeid(RegistryTest::Dog)));
    EXPECT_EQ(TypeRegistry::Instance().Find("Vyr.RegistryTest.Dog"), &dog);
    EXPECT_EQ(TypeRegistry::Instance().Find(std::type_index(typeid(RegistryTest::Dog))), &dog);
    // The form that takes an object and the form that takes a template argument must yield the
    // same TypeInfo, not just equal ones.
    EXPECT_EQ(&TypeOf(RegistryTest::Puppy{}), &TypeOf<RegistryTest::Puppy>());
    EXPECT_EQ(TypeRegistry::Instance().Find("Vyr.RegistryTest.Cat"), nullptr);
    EXPECT_EQ(FindTypeOf<int>(), nullptr);
    // A missing type is a null pointer from the Find functions but an exception from TypeOf, which
    // returns a reference and so has no way to say "none".
    EXPECT_THROW((void)TypeOf<int>(), InvalidOperationException);
}

// The range and the uniqueness checks prove density together: N distinct numbers between 1 and N
// leave no gap. Both use the same snapshot, so types registered by other tests do not disturb the
// result.
TEST(TypeRegistryTest, EachRegistrationHasItsOwnDenseId)
{
    const std::vector<const TypeInfo*> types = TypeRegistry::Instance().GetTypes();
    std::set<std::uint32_t> ids;
    for (const TypeInfo* type : types)
    {
        EXPECT_GE(type->Id(), 1U);
        EXPECT_LE(type->Id(), types.size()) << "dense: numbered in registration order";
        EXPECT_TRUE(ids.insert(type->Id()).second) << type->FullName();
    }
}

// Puppy is registered before Dog, so its base has no TypeInfo yet at that moment and has to be
// looked up later. IsSubclassOf is strict and false for the type itself; IsAssignableTo includes
// it.
TEST(TypeRegistryTest, BasesResolveWhateverTheRegistrationOrder)
{
    const auto& puppy = TypeOf<RegistryTest::Puppy>();
    ASSERT_EQ(puppy.Base(), &TypeOf<RegistryTest::Dog>());
    EXPECT_EQ(puppy.Base()->Base(), &TypeOf<RegistryTest::Animal>());
    EXPECT_EQ(TypeOf<Object>().Base(), nullptr);
    EXPECT_TRUE(puppy.IsSubclassOf(TypeOf<Object>()));
    EXPECT_FALSE(puppy.IsSubclassOf(puppy));
    EXPECT_TRUE(puppy.IsAssignableTo(puppy));
    EXPECT_FALSE(TypeOf<RegistryTest::Dog>().IsSubclassOf(puppy));
}

TEST(TypeRegistryTest, AbstractTypesHaveNoFactory)
{
    EXPECT_TRUE(TypeOf<RegistryTest::Animal>().IsAbstract());
    EXPECT_TRUE(TypeOf<Object>().IsAbstract());
    EXPECT_FALSE(TypeOf<RegistryTest::Dog>().IsAbstract());
    EXPECT_EQ(TypeOf<RegistryTest::Animal>().Factory(), nullptr);
    EXPECT_THROW((void)TypeOf<RegistryTest::Animal>().CreateInstance(), NotSupportedException);
    EXPECT_THROW((void)TypeOf<RegistryTest::NotCreatable>().CreateInstance(), NotSupportedException);
    EXPECT_THROW((void)TypeOf<RegistryTest::Plain>().CreateInstance(), NotSupportedException);
    EXPECT_FALSE(TypeOf<RegistryTest::Plain>().IsObject());
}

TEST(TypeRegistryTest, FactoriesCreateTheExactTypeAndFeedTheObjectFactoryTable)
{
    const auto instance = TypeOf<RegistryTest::Puppy>().CreateInstance();
    ASSERT_NE(dynamic_cast<RegistryTest::Puppy*>(instance.get()), nullptr);
    // typeid on a reference to a polymorphic class gives the dynamic type. The dynamic_cast above
    // would also accept a class derived from Puppy; this comparison does not.
    const Object& created = *instance;
    EXPECT_EQ(typeid(created), typeid(RegistryTest::Puppy));

    const auto factory = FindObjectFactory(std::type_index(typeid(RegistryTest::Dog)));
    ASSERT_NE(factory, nullptr);
    const auto made = factory();
    const Object& madeObject = *made;
    EXPECT_EQ(typeid(madeObject), typeid(RegistryTest::Dog));
    // An abstract class has no entry in the factory table, and the lookup answers null instead of
    // throwing.
    EXPECT_EQ(FindObjectFactory(std::type_index(typeid(RegistryTest::Animal))), nullptr);
}

// Each conversion must agree with what static_cast computes for the same pair of classes, and
// FromObject must undo ToObject. Type-erased code relies on this when it holds only a TypeInfo and
// a pointer.
TEST(TypeRegistryTest, ObjectPointersConvertThroughTheTypeInfo)
{
    RegistryTest::Puppy puppy;
    const auto& type = TypeOf<RegistryTest::Puppy>();
    Object* object = type.ToObject(&puppy);
    EXPECT_EQ(object, static_cast<Object*>(&puppy));
    EXPECT_EQ(type.FromObject(object), &puppy);
    EXPECT_EQ(type.ToBase(&puppy), static_cast<RegistryTest::Dog*>(&puppy));
}

TEST(TypeRegistryTest, DeclaredAndInheritedAttributes)
{
    const auto& dog = TypeOf<RegistryTest::Dog>();
    ASSERT_EQ(dog.DeclaredAttributes().size(), 1U);
    EXPECT_EQ(dynamic_cast<const RegistryTest::MarkAttribute&>(*dog.DeclaredAttributes()[0]).Kind, 2);

    // The nearest class comes first: the mark of Dog (2), then that of Animal (1). Without a
    // filter the note of Animal joins them, which makes three; passing false stops at the one
    // declared on Dog itself.
    const auto inherited = dog.GetAttributes<RegistryTest::MarkAttribute>();
    ASSERT_EQ(inherited.size(), 2U);
    EXPECT_EQ(inherited[0]->Kind, 2);
    EXPECT_EQ(inherited[1]->Kind, 1);
    EXPECT_EQ(dog.GetAttributes().size(), 3U);
    EXPECT_EQ(dog.GetAttributes(false).size(), 1U);
    EXPECT_EQ(dog.GetAttributes<BaseAttribute>().size(), 2U);

    EXPECT_NE(dog.GetAttribute<RegistryTest::NoteAttribute>(), nullptr);
    EXPECT_EQ(dog.GetAttribute<RegistryTest::NoteAttribute>(false), nullptr);
    // Puppy declares no mark, so the search goes up and stops at Dog with 2, before it reaches the
    // 1 on Animal.
    EXPECT_EQ(TypeOf<RegistryTest::Puppy>().GetAttribute<RegistryTest::MarkAttribute>()->Kind, 2);
}

TEST(TypeRegistryTest, StaticMethodsAreCalledByNameWithTheirArity)
{
    const auto& dog = TypeOf<RegistryTest::Dog>();
    const auto count = dog.FindStaticMethods("Count");
    ASSERT_EQ(count.size(), 1U);
    EXPECT_EQ(count[0]->Arity(), 0U);
    EXPECT_EQ(std::any_cast<int>(count[0]->Invoke({})), 3);

    const auto* greet = dog.FindStaticMethods("Greet").at(0);
    EXPECT_EQ(greet->Arity(), 2U);
    // Greet runs its loop twice and adds no separator, hence "hi rexhi rex".
    std::any arguments[] = {std::string("rex"), 2};
    EXPECT_EQ(std::any_cast<std::string>(greet->Invoke(arguments)), "hi rexhi rex");

    // Arguments are not converted: the text "2" is refused where an int is expected. Too few
    // arguments raise the same ArgumentException, before the function runs.
    std::any wrongType[] = {std::string("rex"), std::string("2")};
    EXPECT_THROW((void)greet->Invoke(wrongType), ArgumentException);
    EXPECT_THROW((void)greet->Invoke(std::span(arguments).first(1)), ArgumentException);

    EXPECT_TRUE(dog.FindStaticMethods("Missing").empty());
}

TEST(TypeRegistryTest, StaticMethodsTakeNullForAnEmptyPointerArgumentAndLetExceptionsThrough)
{
    const auto& dog = TypeOf<RegistryTest::Dog>();
    RegistryTest::Dog rex;
    // Set to a real object first, so that the null found after the call must have come from the
    // call and not from the initial value.
    RegistryTest::Dog::remembered = &rex;
    std::any none[1];
    const auto result = dog.FindStaticMethods("Remember").at(0)->Invoke(none);
    // Remember returns void, which comes back as an empty std::any.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(RegistryTest::Dog::remembered, nullptr);

    // std::any keeps the exact static type of what it is given. The cast makes it hold const
    // Object*, the parameter type of Remember, instead of Dog*.
    std::any some[] = {static_cast<const Object*>(&rex)};
    (void)dog.FindStaticMethods("Remember").at(0)->Invoke(some);
    EXPECT_EQ(RegistryTest::Dog::remembered, &rex);

    EXPECT_THROW((void)dog.FindStaticMethods("Fail").at(0)->Invoke({}), std::runtime_error);
}

TEST(AssemblyTest, ModulesListTheirTypesInRegistrationOrder)
{
    const auto& assembly = ModuleAssembly();
    EXPECT_EQ(assembly.Name(), "Vyr.RegistryTest");
    const auto types = assembly.GetTypes();
    ASSERT_EQ(types.size(), 5U);
    EXPECT_EQ(types[0], &TypeOf<RegistryTest::Animal>());
    EXPECT_EQ(types[1], &TypeOf<RegistryTest::Puppy>());
    EXPECT_EQ(types[2], &TypeOf<RegistryTest::Dog>());
    EXPECT_EQ(assembly.GetType("Vyr.RegistryTest.Dog"), types[2]);
    // An assembly finds only its own types; Vyr.Object belongs to the core assembly.
    EXPECT_EQ(assembly.GetType("Vyr.Object"), nullptr);
    EXPECT_EQ(TypeOf<RegistryTest::Dog>().GetAssembly(), &assembly);

    EXPECT_EQ(CoreAssembly().Name(), "Vyr.Core");
    EXPECT_EQ(CoreAssembly().GetType("Vyr.Object"), &TypeOf<Object>());
}

// An entry point is accepted only when it exists, reports the version this program was built with
// and delivers an assembly. The captureless lambdas convert to plain function pointers and stand
// in for modules that break these conditions.
TEST(AssemblyTest, EntryPointsAreCheckedForTheirAbiVersion)
{
    EXPECT_EQ(&OpenAssembly(&VyrModuleAssembly, "test"), &ModuleAssembly());

    constexpr AssemblyEntryPoint oldModule = []() noexcept {
        return AssemblyExport{AssemblyAbiVersion + 1, nullptr};
    };
    constexpr AssemblyEntryPoint emptyModule = []() noexcept {
        return AssemblyExport{AssemblyAbiVersion, nullptr};
    };
    EXPECT_THROW((void)OpenAssembly(oldModule, "old"), InvalidOperationException);
    EXPECT_THROW((void)OpenAssembly(emptyModule, "empty"), InvalidOperationException);
    EXPECT_THROW((void)OpenAssembly(nullptr, "none"), InvalidOperationException);
}

// A C++ type unrelated to Dog that gets registered under the full name of Dog, so the two clash by
// name only.
struct ReplacedDog : Object
{
};

// The replacement outlives this test: from here on, a search by that full name gives ReplacedDog.
// Tests that expect the original Dog by name have to run earlier.
TEST(AssemblyTest, AssemblyTypesKeepTheLaterTypeOfAFullName)
{
    // A second module that brings a new type under a name the first one already used.
    static Assembly reloaded("Vyr.Reloaded");
    // The assembly is static because registered types hand out a pointer to it through
    // GetAssembly, and they stay in the registry after the test returns.
    const auto& replacement = TypeRegistry::Instance().Register(
        TypeBuilder<ReplacedDog>("Vyr.RegistryTest.Dog").Finish(), reloaded);

    const auto types = AssemblyHelper::GetAssemblyTypes({&CoreAssembly(), &ModuleAssembly(), &reloaded});
    EXPECT_EQ(types.Find("Vyr.RegistryTest.Dog"), &replacement);
    EXPECT_NE(replacement.Id(), TypeOf<RegistryTest::Dog>().Id()) << "two versions of one name stay apart";
    EXPECT_EQ(&types.At("Vyr.Object"), &TypeOf<Object>());
    EXPECT_THROW((void)types.At("Vyr.Nothing"), KeyNotFoundException);
    // The reloaded type takes over an existing name, so the size stays at the core types plus the
    // five of this module, with nothing added.
    EXPECT_EQ(types.Size(), CoreAssembly().GetTypes().size() + ModuleAssembly().GetTypes().size());

    // The name keeps its first position, as in module order.
    std::vector<std::string_view> names;
    for (const auto& [name, type] : types)
    {
        names.push_back(name);
    }
    // With N core types, index N is the first type of this module, Animal, and N + 2 is the third,
    // Dog.
    const auto position = CoreAssembly().GetTypes().size();
    EXPECT_EQ(names[position], "Vyr.RegistryTest.Animal");
    EXPECT_EQ(names[position + 2], "Vyr.RegistryTest.Dog");

    EXPECT_EQ(TypeRegistry::Instance().Find("Vyr.RegistryTest.Dog"), &replacement);
    // Lookup by C++ type is separate from lookup by name: Dog still leads to its own registration
    // although the name now belongs to the replacement.
    EXPECT_EQ(&TypeOf<RegistryTest::Dog>(), ModuleAssembly().GetType("Vyr.RegistryTest.Dog"));
    EXPECT_THROW(
        (void)TypeRegistry::Instance().Register(TypeBuilder<ReplacedDog>("Vyr.Again").Finish(), reloaded),
        InvalidOperationException);
}

// Registered twice as the same C++ type under the same name, once for each of two assemblies, as
// happens when a module is loaded again.
struct ReloadedThing : Object
{
};

TEST(AssemblyTest, AModuleLoadedAgainReplacesItsTypes)
{
    static Assembly first("Vyr.First");
    static Assembly second("Vyr.Second");
    auto& registry = TypeRegistry::Instance();
    const auto& old =
        registry.Register(TypeBuilder<ReloadedThing>("Vyr.RegistryTest.ReloadedThing").Finish(), first);
    EXPECT_EQ(&TypeOf<ReloadedThing>(), &old);

    const auto& fresh =
        registry.Register(TypeBuilder<ReloadedThing>("Vyr.RegistryTest.ReloadedThing").Finish(), second);
    EXPECT_NE(&fresh, &old);
    EXPECT_TRUE(registry.HasReplacedTypes());
    EXPECT_EQ(&TypeOf<ReloadedThing>(), &fresh);
    EXPECT_EQ(registry.Find("Vyr.RegistryTest.ReloadedThing"), &fresh);
    // The old TypeInfo stays alive and its own assembly still lists it, so references taken before
    // the reload remain usable. Only the lookups through the registry move to the new one.
    EXPECT_EQ(first.GetType("Vyr.RegistryTest.ReloadedThing"), &old);
    EXPECT_EQ(AssemblyHelper::GetAssemblyTypes({&first, &second}).Find("Vyr.RegistryTest.ReloadedThing"),
              &fresh);
}

struct Hull : Object
{
    int Sides = 0;
    int Keel = 0;
};

struct Boat : Hull
{
    double Length = 0;
};

TEST(AssemblyTest, ABaseRegisteredAgainIsTheBaseOfTypesThatFoundTheOldOne)
{
    // One module registers a base, another derives from it; then a third registers the base again.
    static Assembly baseModule("Vyr.HullBase");
    static Assembly derivedModule("Vyr.HullDerived");
    static Assembly reloadedBase("Vyr.HullReloaded");
    auto& registry = TypeRegistry::Instance();
    // Builds either version of the same class: the first knows only Sides, the second also Keel.
    // The extra field shows which version a derived type currently sees.
    const auto describeHull = [](bool withKeel)
    {
        TypeBuilder<Hull> hull("Vyr.RegistryTest.Hull");
        hull.Base<Object>().Field<&Hull::Sides>("Sides", 1);
        if (withKeel)
        {
            hull.Field<&Hull::Keel>("Keel", 2);
        }
        return std::move(hull).Finish();
    };
    const auto& oldHull = registry.Register(describeHull(false), baseModule);
    TypeBuilder<Boat> boatBuilder("Vyr.RegistryTest.Boat");
    boatBuilder.Base<Hull>().Field<&Boat::Length>("Length", 3);
    const auto& boat = registry.Register(std::move(boatBuilder).Finish(), derivedModule);
    // Asking for the base here makes Boat resolve it to the old Hull before the new one exists.
    // Without this step the later check would not cover a base that had already been found.
    ASSERT_EQ(boat.Base(), &oldHull);
    EXPECT_EQ(boat.FindField("Keel"), nullptr);

    const auto& newHull = registry.Register(describeHull(true), reloadedBase);
    EXPECT_EQ(boat.Base(), &newHull);
    EXPECT_TRUE(boat.IsSubclassOf(TypeOf<Hull>()));
    // FindField also searches the bases, so Keel appears on Boat although Boat itself was not
    // registered again.
    EXPECT_NE(boat.FindField("Keel"), nullptr);

    // Reading goes through the new base as well: Keel is known only to the second registration of
    // Hull and still reaches the Boat object.
    const auto read = JsonHelper::FromJson(TypeOf<Hull>(), R"({"_t":"Boat","Length":2.5,"Keel":4})");
    const auto* readBoat = dynamic_cast<const Boat*>(read.get());
    ASSERT_NE(readBoat, nullptr);
    EXPECT_EQ(readBoat->Length, 2.5);
    EXPECT_EQ(readBoat->Keel, 4);
}

TEST(EnumHelperTest, IndexAndNamesFollowTheDeclaredOrder)
{
    using RegistryTest::Color;
    EXPECT_EQ(EnumHelper::EnumIndex<Color>(1), 0);
    EXPECT_EQ(EnumHelper::EnumIndex<Color>(5), 1);
    EXPECT_EQ(EnumHelper::EnumIndex<Color>(2), 2);
    EXPECT_EQ(EnumHelper::EnumIndex<Color>(3), -1);
    EXPECT_EQ(EnumHelper::FromString<Color>("Green"), Color::Green);
    // Names are matched by case, and an unknown name gives the value 0, which no entry has,
    // instead of an exception.
    EXPECT_EQ(EnumHelper::FromString<Color>("green"), Color{});
    EXPECT_EQ(EnumHelper::FromString<Color>("Purple"), Color{});
    EXPECT_EQ(EnumHelper::ToString(Color::Blue), "Blue");
    // Fails to compile if EnumIndex stops being usable in constant expressions.
    static_assert(EnumHelper::EnumIndex<Color>(2) == 2);
}

}  // namespace
}  // namespace Vyr
