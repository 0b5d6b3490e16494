/*
 * Checks StaticMethod, which binds a registered static function by assembly, type name and method
 * name and then calls it with arguments given at run time. Binding happens in the constructor, so
 * bad names fail there; wrong argument counts or types fail in Run. Results come back as std::any,
 * empty for a void function. Entry supplies the functions to bind, and its static list records the
 * calls that really arrived.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/Assembly.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/objects/StaticMethod.h"

namespace Vyr::StaticMethodTest
{

// Shaped like the hot-update entry that the code loader calls.
class Entry
{
public:
    static int GetLoadProgress() { return 42; }
    static void Init(const std::string& name) { received.push_back(name); }
    static std::string Join(const std::string& a, int b, const std::string& c)
    {
        return a + std::to_string(b) + c;
    }
    static void Fail() { throw std::runtime_error("entry failed"); }
    // Two overloads under one name, present so that binding by name alone becomes ambiguous.
    static int Twice(int value) { return value * 2; }
    static int Twice(int value, int more) { return (value + more) * 2; }

    // Shared by all tests in the process, so each test that inspects it clears it first.
    static inline std::vector<std::string> received;
};

}  // namespace Vyr::StaticMethodTest

VYR_DEFINE_ASSEMBLY("Vyr.StaticMethodTest")

using Vyr::StaticMethodTest::Entry;

VYR_REGISTER_TYPE(Entry, "Vyr.StaticMethodTest.Entry")
{
    type.StaticMethod<&Entry::GetLoadProgress>("GetLoadProgress");
    type.StaticMethod<&Entry::Init>("Init");
    type.StaticMethod<&Entry::Join>("Join");
    type.StaticMethod<&Entry::Fail>("Fail");
    // The cast picks one overload; without it the address of Twice would not name a single
    // function.
    type.StaticMethod<static_cast<int (*)(int)>(&Entry::Twice)>("Twice");
    type.StaticMethod<static_cast<int (*)(int, int)>(&Entry::Twice)>("Twice");
}

namespace Vyr
{
namespace
{

constexpr std::string_view EntryType = "Vyr.StaticMethodTest.Entry";

TEST(StaticMethodTest, AParameterlessMethodReturnsItsResult)
{
    StaticMethod progress(ModuleAssembly(), EntryType, "GetLoadProgress");
    EXPECT_EQ(progress.ParameterCount(), 0U);
    // The any_cast needs the exact return type, here int, or it throws.
    EXPECT_EQ(std::any_cast<int>(progress.Run()), 42);
}

TEST(StaticMethodTest, EachCallPassesItsOwnArguments)
{
    Entry::received.clear();
    StaticMethod init(ModuleAssembly(), EntryType, "Init");
    // Init returns void, so the result is an empty any.
    EXPECT_FALSE(init.Run(std::string("first")).has_value());
    init.Run(std::string("second"));
    EXPECT_EQ(Entry::received, (std::vector<std::string>{"first", "second"}));

    StaticMethod join(ModuleAssembly(), EntryType, "Join");
    // Arguments of different types keep their order: "a", then 1 turned into "1", then "c" give
    // "a1c".
    EXPECT_EQ(std::any_cast<std::string>(join.Run(std::string("a"), 1, std::string("c"))), "a1c");
}

TEST(StaticMethodTest, AnyOtherArgumentCountIsRefused)
{
    Entry::received.clear();
    StaticMethod init(ModuleAssembly(), EntryType, "Init");
    init.Run(std::string("kept"));
    // The Part's reuse of the argument array would pass "kept" again here.
    EXPECT_THROW(init.Run(), ArgumentException);
    EXPECT_THROW(init.Run(std::string("a"), std::string("b")), ArgumentException);
    // Only the accepted call arrived; both refused ones were stopped before Init ran.
    EXPECT_EQ(Entry::received, std::vector<std::string>{"kept"});

    StaticMethod progress(ModuleAssembly(), EntryType, "GetLoadProgress");
    // Too many arguments are refused for a method without parameters as well.
    EXPECT_THROW(progress.Run(1), ArgumentException);
}

TEST(StaticMethodTest, AnArgumentOfTheWrongTypeIsRefused)
{
    StaticMethod init(ModuleAssembly(), EntryType, "Init");
    // The count is right, but an int is not converted to the string that Init takes.
    EXPECT_THROW(init.Run(7), ArgumentException);
}

TEST(StaticMethodTest, WhatTheMethodThrowsReachesTheCaller)
{
    StaticMethod fail(ModuleAssembly(), EntryType, "Fail");
    // The exception arrives with its own type, not wrapped in another one.
    EXPECT_THROW(fail.Run(), std::runtime_error);
}

TEST(StaticMethodTest, BindingFailsForAMissingTypeMissingMethodOrAmbiguousName)
{
    struct Case
    {
        std::string_view type;
        std::string_view method;
        std::string message;
    };
    // Each row fails at a different stage of the lookup: the type, the method in a found type, and
    // the choice between two methods of that name.
    const Case cases[] = {
        {"Vyr.Missing", "Init", "type Vyr.Missing not found in assembly Vyr.StaticMethodTest"},
        {EntryType, "Start", "static method Start not found in type Vyr.StaticMethodTest.Entry"},
        {EntryType, "Twice", "Ambiguous match found: Vyr.StaticMethodTest.Entry.Twice"},
    };
    for (const Case& c : cases)
    {
        try
        {
            // The constructor is expected to throw, so the next line runs only if a bad name was
            // bound.
            StaticMethod method(ModuleAssembly(), c.type, c.method);
            ADD_FAILURE() << c.type << "." << c.method << " was bound";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

}  // namespace
}  // namespace Vyr
