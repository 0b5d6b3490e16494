/*
 * Checks what ObjectPool gives back and keeps: fetch order, one queue per exact type, the size
 * limit of a queue, creation by typeid and the refusal of null. The fixture registers a fresh pool
 * before each test and destroys it afterwards. The tests hand objects over by unique_ptr and keep
 * raw addresses, which tell a reused object from a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <vector>

#include "core/ObjectPool.h"
#include "core/errors/Exception.h"
#include "core/reflection/ObjectFactory.h"

namespace Vyr
{
namespace
{

class Pooled : public Object
{
public:
    int value = 0;
};

class DerivedPooled final : public Pooled
{
};

class Registered final : public Object
{
};

class Unregistered final : public Object
{
};

class ObjectPoolTest : public testing::Test
{
protected:
    void SetUp() override { pool.Register(); }
    void TearDown() override { pool.Destroy(); }

    ObjectPool pool;
};

TEST_F(ObjectPoolTest, FetchReturnsRecycledObjectsOldestFirstThenNewOnes)
{
    auto a = std::make_unique<Pooled>();
    auto b = std::make_unique<Pooled>();
    a->value = 1;
    b->value = 2;
    const Pooled* first = a.get();
    const Pooled* second = b.get();
    pool.Recycle(std::move(a));
    pool.Recycle(std::move(b));

    const auto fetchedFirst = pool.Fetch<Pooled>();
    const auto fetchedSecond = pool.Fetch<Pooled>();
    // The two earlier objects are still held, so the new one cannot land on their addresses.
    const auto fresh = pool.Fetch<Pooled>();
    EXPECT_EQ(fetchedFirst.get(), first);
    EXPECT_EQ(fetchedFirst->value, 1) << "the pool resets nothing";
    EXPECT_EQ(fetchedSecond.get(), second);
    EXPECT_NE(fresh.get(), first);
    EXPECT_NE(fresh.get(), second);
    EXPECT_EQ(fresh->value, 0);
}

TEST_F(ObjectPoolTest, QueuesAreKeyedByExactRuntimeType)
{
    // The pointer's static type is Pooled but the object is a DerivedPooled, and the queue follows
    // the object.
    std::unique_ptr<Pooled> derived = std::make_unique<DerivedPooled>();
    const Pooled* kept = derived.get();
    pool.Recycle(std::move(derived));

    EXPECT_EQ(pool.Count(typeid(Pooled)), 0U);
    EXPECT_EQ(pool.Count(typeid(DerivedPooled)), 1U);
    const auto base = pool.Fetch<Pooled>();
    EXPECT_NE(base.get(), kept);
    EXPECT_EQ(pool.Fetch<DerivedPooled>().get(), kept);
}

TEST_F(ObjectPoolTest, AQueueKeepsAtMostOneThousandAndOneObjects)
{
    std::vector<const Object*> recycled;
    for (int i = 0; i < 1002; ++i)
    {
        auto object = std::make_unique<Pooled>();
        recycled.push_back(object.get());
        pool.Recycle(std::move(object));
    }
    // 1002 objects went in and 1001 stay. The fetches below return indices 0 to 1000 in order, so
    // the one turned away is the last.
    EXPECT_EQ(pool.Count(typeid(Pooled)), 1001U);
    for (int i = 0; i < 1001; ++i)
    {
        EXPECT_EQ(pool.Fetch<Pooled>().get(), recycled[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(pool.Count(typeid(Pooled)), 0U);
}

TEST_F(ObjectPoolTest, FetchByTypeCreatesThroughTheRegisteredFactory)
{
    RegisterObjectFactory(typeid(Registered), &MakeObject<Registered>);
    const std::unique_ptr<Object> created = pool.Fetch(typeid(Registered));
    ASSERT_NE(created, nullptr);
    const Object& object = *created;
    EXPECT_EQ(std::type_index(typeid(object)), std::type_index(typeid(Registered)));

    auto idle = std::make_unique<Unregistered>();
    const Object* kept = idle.get();
    pool.Recycle(std::move(idle));
    EXPECT_EQ(pool.Fetch(typeid(Unregistered)).get(), kept) << "an idle object needs no factory";

    // The fetch above took the only idle object and no factory is registered for the type, so this
    // one has no source left.
    try
    {
        (void)pool.Fetch(typeid(Unregistered));
        FAIL() << "a type without factory and idle object cannot be fetched";
    }
    catch (const InvalidOperationException& e)
    {
        EXPECT_NE(e.Message().find("Unregistered"), std::string::npos) << e.Message();
    }
}

TEST_F(ObjectPoolTest, RecyclingNullIsRejected)
{
    EXPECT_THROW(pool.Recycle(nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace Vyr
