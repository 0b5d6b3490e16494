/*
 * Checks the life of a Singleton through CountingService, which counts its Dispose calls: Register
 * publishes the object, Destroy disposes it and clears the instance, and a second registration
 * throws. Each test destroys what it registered, since the instance is shared by the tests in the
 * process.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"

namespace Vyr
{
namespace
{

class CountingService : public Singleton<CountingService>
{
public:
    int disposals = 0;
    void Dispose() override { ++disposals; }
};

TEST(SingletonTest, InstanceFollowsRegistrationAndDestruction)
{
    EXPECT_EQ(CountingService::Instance(), nullptr);
    CountingService first;
    first.Register();
    EXPECT_EQ(CountingService::Instance(), &first);

    first.Destroy();
    first.Destroy();
    // Destroy was called twice but disposes once.
    EXPECT_EQ(first.disposals, 1);
    EXPECT_TRUE(first.IsDisposed());
    EXPECT_EQ(CountingService::Instance(), nullptr);

    // The slot is free again after Destroy, so another object may take it.
    CountingService second;
    second.Register();
    EXPECT_EQ(CountingService::Instance(), &second);
    second.Destroy();
}

TEST(SingletonTest, SecondRegistrationNamesTheClassAndKeepsTheFirst)
{
    CountingService first;
    first.Register();
    CountingService second;
    try
    {
        second.Register();
        FAIL() << "a second registration must throw";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "singleton register twice! CountingService");
    }
    EXPECT_EQ(CountingService::Instance(), &first);

    // The refused object going away leaves the registered one in force.
    second.Destroy();
    EXPECT_EQ(CountingService::Instance(), &first);
    EXPECT_EQ(first.disposals, 0);
    first.Destroy();
}

}  // namespace
}  // namespace Vyr
