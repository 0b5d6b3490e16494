/*
 * Checks scenes and the root's entity index: creation, domains, refusal of bad input, disposal and
 * lookup by instance id. Each test builds a RuntimeWorld first, because the top scene and
 * Root::Instance() are reached through static calls and belong to that world. Entities are then
 * hung under the top scene, and the results are read back from the entities, from the root and, in
 * some tests, from captured Info lines. Several tests go on reading objects after Dispose, so they
 * depend on disposed entities staying readable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntitySceneFactory.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "runtime/entities/SceneHelper.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr::SceneTest
{

// The bare class name matters: the root's report prints it as "Hero", without the namespace.
class Hero : public Entity
{
};

class Sword : public Entity
{
};

}  // namespace Vyr::SceneTest

namespace Vyr
{
namespace
{

using namespace SceneTest;

class SceneTest : public ::testing::Test
{
protected:
    static Scene& Top() { return Testing::RuntimeWorld::TopScene(); }

    // Includes the line logged while the world itself was built, so the top scene's creation is at
    // index 0 in the tests below.
    [[nodiscard]] std::vector<std::string> SceneLines() const { return world.Lines("Info"); }

    Testing::RuntimeWorld world;
};

TEST_F(SceneTest, TheTopSceneIsTheProcessScene)
{
    const Scene& top = Top();
    EXPECT_EQ(top.Id(), 0);
    EXPECT_NE(top.InstanceId(), 0);
    EXPECT_EQ(top.SceneType(), SceneType::Process);
    EXPECT_EQ(top.Name(), "Process");
    EXPECT_EQ(top.Zone(), 0);
    EXPECT_EQ(top.Parent(), nullptr);
    EXPECT_EQ(top.Domain(), &top);
    EXPECT_TRUE(top.IsRegister() && top.IsCreated() && top.IsNew());
    EXPECT_EQ(Root::Instance()->Get(top.InstanceId()), &top);
    EXPECT_EQ(top.ViewName(), "Scene (Process)");
    EXPECT_EQ(SceneLines(), (std::vector<std::string>{"scene create: Process Process 0 " +
                                                      std::to_string(top.InstanceId()) + " 0"}));
}

TEST_F(SceneTest, AChildSceneIsItsOwnDomainAndHeadsItsTree)
{
    // The single number 5 becomes both the id and the zone of the new scene.
    Scene* map = EntitySceneFactory::CreateScene(5, SceneType::Map, "m", &Top());
    EXPECT_EQ(map->Id(), 5);
    EXPECT_EQ(map->Zone(), 5);
    EXPECT_EQ(Top().GetChild<Scene>(5), map);
    EXPECT_EQ(map->Parent(), &Top());
    EXPECT_EQ(map->Domain(), map);

    Hero* hero = map->AddChild<Hero>();
    // The domain is the nearest scene above the hero, not the top scene further up.
    EXPECT_EQ(hero->Domain(), map);
    EXPECT_EQ(SceneHelper::DomainScene(hero), map);
    EXPECT_EQ(SceneHelper::DomainScene(&Top()), &Top());
}

TEST_F(SceneTest, ASceneIsCheckedBeforeItIsLinked)
{
    static_cast<void>(EntitySceneFactory::CreateScene(5, SceneType::Map, "m", &Top()));
    // Same id under the same parent, then an instance id the root already holds.
    EXPECT_THROW(static_cast<void>(EntitySceneFactory::CreateScene(5, SceneType::Map, "again", &Top())),
                 ArgumentException);
    // This overload takes the instance id explicitly, which lets the test reuse the one held by
    // the top scene.
    EXPECT_THROW(static_cast<void>(EntitySceneFactory::CreateScene(6, Top().InstanceId(), 6, SceneType::Map,
                                                                   "twin", &Top())),
                 ArgumentException);
    // A null child 6 shows that the refused scene was not left half linked, and the name "m" shows
    // that the first scene 5 was not replaced.
    EXPECT_EQ(Top().GetChild<Scene>(6), nullptr);
    EXPECT_EQ(Top().GetChild<Scene>(5)->Name(), "m");
}

TEST_F(SceneTest, ASceneIsNotCreatedUnderADisposedParent)
{
    // As after an await: the parent was disposed while its pointer was kept.
    Hero* hero = Top().AddChild<Hero>();
    hero->Dispose();
    // The report serves as a snapshot: a scene left registered by the failed call would be the
    // second of its type and add a count to it.
    const std::string before = Root::Instance()->ToString();
    EXPECT_THROW(static_cast<void>(EntitySceneFactory::CreateScene(7, SceneType::Map, "late", hero)),
                 ObjectDisposedException);
    EXPECT_EQ(hero->Children().size(), 0U);
    EXPECT_EQ(Root::Instance()->ToString(), before);
}

TEST_F(SceneTest, ADisposedSceneLeavesTheRootAndReportsTwice)
{
    Scene* battle = EntitySceneFactory::CreateScene(3, SceneType::Battle, "b", &Top());
    // Saved before Dispose, because a disposed scene reports instance id 0.
    const std::int64_t instanceId = battle->InstanceId();
    Hero* hero = battle->AddChild<Hero>();
    battle->Dispose();
    EXPECT_EQ(Root::Instance()->Get(instanceId), nullptr);
    EXPECT_TRUE(hero->IsDisposed());
    EXPECT_EQ(Top().GetChild<Scene>(3), nullptr);
    battle->Dispose();

    const auto lines = SceneLines();
    // Four lines: top scene created, battle created, then one for each Dispose call. The instance
    // id in the dispose line is already 0, so the repeated call logs the same text.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[2], "scene dispose: Battle b 3 0 3");
    EXPECT_EQ(lines[3], lines[2]);
}

TEST_F(SceneTest, TheRootCountsTypesWithMoreThanOneEntity)
{
    static_cast<void>(Top().AddChild<Hero>());
    static_cast<void>(Top().AddChild<Hero>());
    static_cast<void>(Top().AddChild<Sword>());
    // The two heroes are counted, while the single Sword and the single Scene are left out. Scene
    // is listed on top because the top scene has no parent.
    EXPECT_EQ(Root::Instance()->ToString(),
              "not set parent type: \n\tScene\nnot set domain type: \nEntity Count: \n\tHero: 2\n");
}

TEST_F(SceneTest, AnEntityWithoutDomainHasNoDomainScene)
{
    const Hero loose;
    EXPECT_EQ(SceneHelper::DomainScene(&loose), nullptr);
}

TEST(RootTest, TheIndexFollowsManyRegistrationsAndRemovals)
{
    const Testing::RuntimeWorld world;
    Scene& top = Testing::RuntimeWorld::TopScene();
    std::vector<Hero*> heroes;
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 1000; ++i)
        {
            heroes.push_back(top.AddChild<Hero>());
        }
        // Every other one goes, leaving gaps the next round fills.
        for (std::size_t i = heroes.size() - 1000; i < heroes.size(); i += 2)
        {
            // The inner loop starts at the first hero of this round, so each round removes 500 of
            // its own 1000 and leaves earlier rounds alone.
            heroes[i]->Dispose();
        }
    }
    std::size_t living = 0;
    for (Hero* hero : heroes)
    {
        // Disposed heroes stay in the vector. If one were reused for a later AddChild, its pointer
        // would occur twice and the count of 1500 (3 rounds of 500) would be off.
        if (hero->IsDisposed())
        {
            continue;
        }
        ++living;
        ASSERT_EQ(Root::Instance()->Get(hero->InstanceId()), hero);
    }
    EXPECT_EQ(living, 1500U);
    EXPECT_EQ(Root::Instance()->Get(-1), nullptr);
    // The last hero has index 2999, an odd offset in its round, so it is alive and still
    // registered; adding it again must be refused.
    EXPECT_THROW(Root::Instance()->Add(heroes.back()), ArgumentException);
}

TEST(RootTest, RemovalsInAnyOrderKeepEveryOtherEntityFoundAsTheIndexShrinksBack)
{
    const Testing::RuntimeWorld world;
    Scene& top = Testing::RuntimeWorld::TopScene();
    std::vector<Hero*> heroes;
    heroes.reserve(4000);
    for (int i = 0; i < 4000; ++i)
    {
        heroes.push_back(top.AddChild<Hero>());
    }
    // A fixed scramble of the order, so removals land before, inside and after runs of entries.
    std::uint32_t state = 12345;
    // Walks down from the end and swaps each slot with one from 0 to i. The fixed start value
    // gives the same order in every run, so a failure can be repeated.
    for (std::size_t i = heroes.size() - 1; i > 0; --i)
    {
        state = state * 1664525U + 1013904223U;
        std::swap(heroes[i], heroes[state % (i + 1)]);
    }
    std::vector<std::int64_t> gone;
    for (std::size_t i = 0; i < heroes.size(); ++i)
    {
        // Positions divisible by 50 survive, which keeps 80 of the 4000 heroes and removes 3920.
        if (i % 50 != 0)
        {
            gone.push_back(heroes[i]->InstanceId());
            heroes[i]->Dispose();
        }
        if (i % 500 == 0)
        {
            // Entries after i have not been disposed yet, so they must still be found. A stride of
            // 97 samples them, as checking the whole rest each time would be slow.
            for (std::size_t kept = i + 1; kept < heroes.size(); kept += 97)
            {
                ASSERT_EQ(Root::Instance()->Get(heroes[kept]->InstanceId()), heroes[kept]);
            }
        }
    }
    for (std::size_t i = 0; i < heroes.size(); i += 50)
    {
        ASSERT_EQ(Root::Instance()->Get(heroes[i]->InstanceId()), heroes[i]);
    }
    for (const std::int64_t instanceId : gone)
    {
        ASSERT_EQ(Root::Instance()->Get(instanceId), nullptr);
    }
}

TEST(RootTest, DestroyingTheRootDisposesTheWholeTree)
{
    Testing::RuntimeWorld world;
    Scene& top = Testing::RuntimeWorld::TopScene();
    Hero* hero = top.AddChild<Hero>();
    // The world is still alive here, so its own teardown runs later, when there is no root left.
    Root::Instance()->Destroy();
    EXPECT_TRUE(hero->IsDisposed());
    EXPECT_TRUE(top.IsDisposed());
    EXPECT_EQ(Root::Instance(), nullptr);
}

}  // namespace
}  // namespace Vyr
