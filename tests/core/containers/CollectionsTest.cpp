/*
 * Runs the keyed collections through adding, lookup, removal and clearing, and pins what each does
 * with duplicates and absent keys. Five multi-value maps share one typed script, and separate
 * tests then cover where they differ. The remaining tests take two-level dictionaries with a flat
 * view over all sub-keys, a two-way map and a dictionary that keeps insertion order. A miss may
 * yield a shared empty container, a null pointer, a default value or an exception, so swapping one
 * container for another changes what callers must check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/ObjectPool.h"
#include "core/containers/DoubleDicList.h"
#include "core/containers/DoubleMap.h"
#include "core/containers/ListQuickMap.h"
#include "core/containers/MultiDic.h"
#include "core/containers/MultiDictionary.h"
#include "core/containers/MultiMap.h"
#include "core/containers/MultiMapSet.h"
#include "core/containers/MultiQuickDictionary.h"
#include "core/containers/UnOrderMultiMap.h"
#include "core/containers/UnOrderMultiMapSet.h"
#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

using Ints = std::vector<int>;

// The list and set maps share their Add/Remove/Contains rules; each container runs the same script.
template <typename Map>
class ListAndSetMapTest : public testing::Test
{
};

using ListAndSetMaps = testing::Types<MultiMap<int, int>, MultiMapSet<int, int>, UnOrderMultiMap<int, int>,
                                      UnOrderMultiMapSet<int, int>, MultiDic<int, int>>;
// The script is instantiated once per listed type. Its fixture registers no ObjectPool, so
// MultiDic has to pass without one being set up here.
TYPED_TEST_SUITE(ListAndSetMapTest, ListAndSetMaps);

TYPED_TEST(ListAndSetMapTest, AKeyGoesAwayWithItsLastValue)
{
    TypeParam map;
    map.Add(1, 10);
    map.Add(1, 11);
    map.Add(2, 20);
    // Contains with two arguments asks for a key and value pair, while lower-case contains asks
    // for the key alone.
    EXPECT_TRUE(map.Contains(1, 10));
    // The value 20 exists, but only under key 2, so the search must stay inside the list or set of
    // the given key.
    EXPECT_FALSE(map.Contains(1, 20));
    EXPECT_FALSE(map.Contains(3, 10));

    EXPECT_FALSE(map.Remove(3, 10)) << "absent key";
    EXPECT_FALSE(map.Remove(1, 20)) << "absent value";
    EXPECT_TRUE(map.Remove(1, 10));
    EXPECT_TRUE(map.contains(1));
    EXPECT_TRUE(map.Remove(1, 11));
    EXPECT_FALSE(map.contains(1));
    EXPECT_EQ(map.size(), 1U);
}

TEST(MultiMapTest, DuplicatesAreKeptAndRemovedOneAtATime)
{
    MultiMap<int, int> map;
    map.Add(1, 5);
    map.Add(1, 5);
    // Each call takes out a single occurrence: {5, 5} becomes {5}, and only the second call
    // empties the list and drops the key.
    EXPECT_TRUE(map.Remove(1, 5));
    EXPECT_EQ(map[1], Ints{5});
    EXPECT_TRUE(map.Remove(1, 5));
    EXPECT_FALSE(map.contains(1));
}

TEST(MultiMapTest, KeysEnumerateInAscendingOrder)
{
    MultiMap<int, std::string> map;
    for (const int key : {5, 1, 3})
    {
        map.Add(key, "v");
    }
    Ints keys;
    for (const auto& [key, values] : map)
    {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (Ints{1, 3, 5}));
    EXPECT_EQ(map.Count(), 3);
}

TEST(MultiMapTest, ReadsOfAbsentKeys)
{
    MultiMap<int, int> map;
    map.Add(1, 7);
    map.Add(1, 8);
    EXPECT_EQ(map.GetAll(1), (Ints{7, 8}));
    EXPECT_TRUE(map.GetAll(2).empty());
    EXPECT_EQ(map.GetOne(1), 7);
    // The default value stands for a miss, so a stored 0 looks the same; contains tells the two
    // apart.
    EXPECT_EQ(map.GetOne(2), 0);
    // Comparing addresses proves that a miss returns the map's own Empty member and not a fresh
    // list.
    EXPECT_EQ(&map[2], &map.Empty);
    EXPECT_FALSE(map.contains(2)) << "a miss stores nothing";

    // The shared empty list is for reading: a write to it shows in every later miss.
    map[3].push_back(9);
    EXPECT_EQ(map[4], Ints{9});
    EXPECT_FALSE(map.contains(3));
}

TEST(MultiMapSetTest, SetsDropDuplicatesAndShareTheirEmptySet)
{
    MultiMapSet<int, int> map;
    map.Add(1, 5);
    map.Add(1, 5);
    EXPECT_EQ(map[1].size(), 1U);
    EXPECT_EQ(map.GetAll(1), Ints{5});
    EXPECT_EQ(map.GetOne(1), 5);
    EXPECT_EQ(map.GetOne(2), 0);
    EXPECT_EQ(&map[2], &map.Empty);
    // One removal is enough to drop the key, because the second Add stored nothing.
    EXPECT_TRUE(map.Remove(1, 5));
    EXPECT_FALSE(map.contains(1));
}

TEST(UnOrderMultiMapTest, AbsentKeyReadsAsNull)
{
    UnOrderMultiMap<int, int> map;
    map.Add(1, 2);
    map.Add(1, 2);
    // The index operator returns a pointer here, so callers must test for null before using it.
    // ASSERT_NE ends the test before the dereference below.
    ASSERT_NE(map[1], nullptr);
    EXPECT_EQ(*map[1], (Ints{2, 2}));
    EXPECT_EQ(map[2], nullptr);
    EXPECT_EQ(map.GetAll(1), (Ints{2, 2}));
    EXPECT_EQ(map.GetOne(2), 0);
}

TEST(UnOrderMultiMapSetTest, CountIsTheNumberOfValuesAndMissesStayAbsent)
{
    UnOrderMultiMapSet<int, int> map;
    map.Add(1, 10);
    map.Add(1, 11);
    map.Add(2, 20);
    // Count adds up values over all keys, 2 + 1 = 3, while size counts the keys.
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.size(), 2U);

    // Unlike the shared Empty of MultiMap, a value put into this set shows up neither under key 5
    // nor in the later miss on key 6.
    auto& fresh = map[5];
    EXPECT_TRUE(fresh.empty());
    fresh.insert(1);
    EXPECT_FALSE(map.contains(5));
    EXPECT_TRUE(map[6].empty()) << "each miss reads as an empty set";
    EXPECT_EQ(map[1].size(), 2U);
}

// Registers a new pool before each test and destroys it afterwards, so idle counts start at zero
// and no list carries over from another test.
class MultiDicTest : public testing::Test
{
protected:
    void SetUp() override { pool.Register(); }
    void TearDown() override { pool.Destroy(); }

    // Lists are pooled by element type, so the argument of ListComponent must match the value type
    // of the dictionary under test. The count goes through Instance, which relies on Register
    // having run.
    static std::size_t IdleLists() { return ObjectPool::Instance()->Count(typeid(ListComponent<long>)); }

    ObjectPool pool;
};

TEST_F(MultiDicTest, EmptiedListsGoBackToThePoolAndAreReused)
{
    MultiDic<long, long> dic;
    dic.Add(100, 1);
    dic.Add(100, 2);
    // Kept only to compare addresses later; it shows whether the same list object comes back from
    // the pool.
    const std::vector<long>* first = &dic[100];
    EXPECT_EQ(IdleLists(), 0U);

    EXPECT_TRUE(dic.Remove(100, 1));
    EXPECT_TRUE(dic.Remove(100, 2));
    EXPECT_FALSE(dic.contains(100));
    // The list returns to the pool with its last value, at the same moment the key disappears.
    EXPECT_EQ(IdleLists(), 1U);

    dic.Add(200, 3);
    EXPECT_EQ(&dic[200], first) << "the next new key reuses the recycled list";
    EXPECT_EQ(dic[200], std::vector<long>{3});
    EXPECT_EQ(IdleLists(), 0U);
    EXPECT_EQ(&dic[300], &dic.Empty);
}

TEST_F(MultiDicTest, PrecacheFillsThePoolWithSizedLists)
{
    // The first argument is how many lists to create, the second the capacity of each; a count of
    // 0 leaves the pool as it was.
    MultiDic<long, long>::Precache(0, 16);
    EXPECT_EQ(IdleLists(), 0U);
    MultiDic<long, long>::Precache(3, 16);
    EXPECT_EQ(IdleLists(), 3U);

    MultiDic<long, long> dic;
    dic.Add(1, 1);
    // At least 16, not exactly 16, because a vector may reserve more than it was asked for.
    EXPECT_GE(dic[1].capacity(), 16U);
}

TEST(MultiDictionaryTest, SubKeysAndValues)
{
    MultiDictionary<int, std::string, int> dic;
    dic.Add(1, "a", 5);
    dic.Add(1, "b", 6);
    // Adding an existing sub-key throws and does not replace the value.
    EXPECT_THROW(dic.Add(1, "a", 7), ArgumentException);

    int value = -1;
    EXPECT_TRUE(dic.TryGetValue(1, "b", value));
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(dic.TryGetValue(2, "b", value));
    // A failed lookup overwrites the output with the default, so the 6 from the previous call is
    // gone. Callers cannot preload a fallback value.
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(dic.TryGetValue(1, "z", value));
    ASSERT_NE(dic.TryGetDic(1), nullptr);
    EXPECT_EQ(dic.TryGetDic(1)->size(), 2U);
    EXPECT_EQ(dic.TryGetDic(2), nullptr);

    EXPECT_TRUE(dic.ContainSubKey(1, "a"));
    EXPECT_FALSE(dic.ContainSubKey(2, "a"));
    // The sub-key must exist, but the value is then looked for among all values of key 1: 6 is
    // stored under "b". With the missing sub-key "z" the same value gives false.
    EXPECT_TRUE(dic.ContainValue(1, "a", 6)) << "the value may sit under another sub-key";
    EXPECT_FALSE(dic.ContainValue(1, "z", 6));
    EXPECT_FALSE(dic.ContainValue(1, "a", 9));

    EXPECT_FALSE(dic.Remove(1, "z"));
    EXPECT_TRUE(dic.Remove(1, "a"));
    EXPECT_TRUE(dic.Remove(1, "b"));
    EXPECT_FALSE(dic.contains(1));
}

TEST(MultiQuickDictionaryTest, FlatMapKeepsTheLatestAndForgetsOnAnyRemoval)
{
    MultiQuickDictionary<int, std::string, int> dic;
    dic.Add(1, "s", 5);
    dic.Add(2, "s", 7);
    int value = 0;
    EXPECT_TRUE(dic.TryGetValueInAll("s", value));
    // Both keys use the sub-key "s", and the flat view holds one entry per sub-key, so the later 7
    // replaces the 5.
    EXPECT_EQ(value, 7);

    // Removal erases the flat entry by sub-key alone. The entry came from key 2, yet it goes,
    // while the nested entry of key 2 stays.
    EXPECT_TRUE(dic.Remove(1, "s"));
    EXPECT_FALSE(dic.TryGetValueInAll("s", value)) << "removed although key 2 still holds it";
    EXPECT_TRUE(dic.ContainSubKey(2, "s"));

    dic.Add(3, "t", 1);
    std::vector<std::pair<std::string, int>> seen;
    dic.ForEach([&seen](const std::string& m, int n) { seen.emplace_back(m, n); });
    // ForEach walks the flat view, so "s" is not reported even though key 2 still contains it.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"t", 1}}));
    EXPECT_NO_THROW(dic.ForEach(nullptr));

    dic.ClearAll();
    EXPECT_TRUE(dic.empty());
    EXPECT_FALSE(dic.TryGetValueInAll("t", value));
}

TEST(ListQuickMapTest, RemoveTakesTheFirstOccurrenceFromEveryListAndKeepsLists)
{
    ListQuickMap<int, std::string, int> map(8);
    map.Add(1, "a", 5);
    map.Add(1, "b", 5);
    map.Add(2, "c", 5);
    map.Add(2, "d", 6);
    EXPECT_EQ(map.AllCount(), 4);
    // The second argument of Add identifies an entry across all lists; the first only chooses the
    // list its value goes to.
    EXPECT_TRUE(map.ContainsKeyInAll("a"));
    EXPECT_EQ(map.GetValueInAll("d"), 6);
    EXPECT_EQ(map.GetValueInAll("zz"), 0);

    // "a" maps to 5, so the first 5 leaves each list: {5, 5} becomes {5} and {5, 6} becomes {6}.
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.Remove("a"));
    EXPECT_EQ(*map.TryGetList(1), Ints{5}) << "only the first 5 of list 1 goes";
    EXPECT_EQ(*map.TryGetList(2), Ints{6});
    // AllCount counts the entries "b", "c" and "d", not list elements, of which two remain.
    EXPECT_EQ(map.AllCount(), 3);

    EXPECT_TRUE(map.Remove("d"));
    EXPECT_TRUE(map.contains(2)) << "an emptied list stays";
    EXPECT_TRUE(map.TryGetList(2)->empty());
    EXPECT_EQ(map.TryGetList(9), nullptr);
    // GetOrAddList stores a new empty list for an absent key, where TryGetList returns null and
    // stores nothing.
    EXPECT_TRUE(map.GetOrAddList(9).empty());
    EXPECT_TRUE(map.contains(9));

    int value = 0;
    EXPECT_TRUE(map.TryGetValueInAll("b", value));
    EXPECT_EQ(value, 5);
    map.ClearAll();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.AllCount(), 0);
}

TEST(DoubleMapTest, KeysAndValuesStayUnique)
{
    DoubleMap<int, std::string> map(4);
    map.Add(1, "one");
    map.Add(1, "uno");  // key exists
    map.Add(2, "one");  // value exists
    map.Add(2, "two");
    EXPECT_EQ(map.GetValueByKey(1), "one");
    EXPECT_EQ(map.GetKeyByValue("two"), 2);
    // The refused "uno" left no reverse entry, so the lookup falls back to the default key 0.
    EXPECT_EQ(map.GetKeyByValue("uno"), 0);
    EXPECT_EQ(map.GetValueByKey(3), "");
    EXPECT_EQ(map.Keys().size(), 2U);
    EXPECT_EQ(map.Values().size(), 2U);
    EXPECT_TRUE(map.Contains(1, "two")) << "key and value are checked each on its own";
    EXPECT_FALSE(map.Contains(1, "three"));

    // Removing by key also clears the reverse entry, and removing by value clears the forward one;
    // both directions must stay in step.
    map.RemoveByKey(1);
    EXPECT_FALSE(map.ContainsValue("one"));
    map.RemoveByValue("two");
    EXPECT_FALSE(map.ContainsKey(2));
    // Removing an absent key does nothing and raises no error.
    map.RemoveByKey(42);
    EXPECT_TRUE(map.Keys().empty());
}

TEST(DoubleMapTest, NullKeysAndValuesAreIgnored)
{
    const auto shared = std::make_shared<int>(1);
    DoubleMap<std::shared_ptr<int>, const char*> map;
    map.Add(nullptr, "x");
    map.Add(shared, nullptr);
    EXPECT_TRUE(map.Keys().empty());
    map.Add(shared, "x");
    EXPECT_FALSE(map.ContainsKey(nullptr));
    EXPECT_FALSE(map.ContainsValue(nullptr));
    EXPECT_EQ(map.GetValueByKey(nullptr), nullptr);
    EXPECT_EQ(map.GetKeyByValue(nullptr), nullptr);
    map.RemoveByKey(nullptr);
    map.RemoveByValue(nullptr);

    int pairs = 0;
    map.ForEach([&pairs](const std::shared_ptr<int>&, const char* const&) { ++pairs; });
    // A single pair shows that neither of the two adds with a null side left an entry behind.
    EXPECT_EQ(pairs, 1);
    EXPECT_NO_THROW(map.ForEach(nullptr));
    map.Clear();
    EXPECT_FALSE(map.ContainsKey(shared));
}

TEST(DoubleDicListTest, KeepsInsertionOrder)
{
    DoubleDicList<std::string, int> list;
    list.Add("a", 1);
    list.Add("b", 2);
    list.Add("c", 3);
    list.Add("a", 9);  // present: ignored
    list.Set("b", 20);
    EXPECT_EQ(list.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list["b"], 20) << "Set keeps the key's place";
    // The index is zero-based and follows insertion order, so 1 is the second key added.
    EXPECT_EQ(list.IndexAt(1), (std::pair<std::string, int>{"b", 20}));

    // Removing a key gives up its place, so adding "a" again puts it after "c". Set on the absent
    // "d" appends it at the end.
    list.Remove("a");
    list.Add("a", 4);
    list.Set("d", 5);
    EXPECT_EQ(list.Keys(), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.TryGetValue("zz"), 0);
    EXPECT_TRUE(list.ContainsKey("d"));

    // The index operator throws on an absent key, whereas TryGetValue above returns the default.
    EXPECT_THROW((void)list["zz"], KeyNotFoundException);
    // With four entries the valid indexes are 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW((void)list.IndexAt(4), ArgumentOutOfRangeException);
    EXPECT_THROW((void)list.IndexAt(-1), ArgumentOutOfRangeException);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Keys().empty());
}

TEST(CollectionErrorsTest, MessagesNameTheKey)
{
    MultiDictionary<int, int, int> dic;
    dic.Add(1, 2, 3);
    try
    {
        dic.Add(1, 2, 4);
        FAIL();
    }
    catch (const ArgumentException& e)
    {
        // The message names the repeated sub-key 2, not the outer key 1.
        EXPECT_EQ(e.Message(), "An item with the same key has already been added. Key: 2");
    }
    DoubleDicList<int, int> list;
    try
    {
        (void)list[7];
        FAIL();
    }
    catch (const KeyNotFoundException& e)
    {
        EXPECT_EQ(e.Message(), "The given key '7' was not present in the dictionary.");
    }
}

}  // namespace
}  // namespace Vyr
