/*
 * Tests TAssetManager, a registry that maps names to assets without keeping them alive. Find
 * returns an asset only while some shared_ptr still owns it, and an expired entry stays counted
 * until ReleaseAll drops it. ReleaseAll and RestoreAll call Release and Restore on each live asset
 * in key order, and the global list gCalls records those calls. AssetCast is tested to give a
 * shared pointer for the asset's own kinds and null otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/TAssetManager.h"

namespace {

// Release and Restore calls in the order they happen; SetUp clears the list before each test.
std::vector<std::string> gCalls;

class CountingAsset : public TAsset {
public:
    // The address of each class's own ClassId function is a distinct value, so it serves as the
    // id. IsKindOf compares against it and passes other ids on to TAsset.
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&CountingAsset::ClassId); }
    explicit CountingAsset(std::string name) : mName(std::move(name)) {}
    const char* GetClassName() const override { return "CountingAsset"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
    void Release() override { gCalls.push_back("release " + mName); }
    void Restore() override { gCalls.push_back("restore " + mName); }
    std::string mName;
};

// An unrelated kind, used to show a cast that fails.
class OtherAsset : public TAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&OtherAsset::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    TAssetManager mManager;
};

}  // namespace

TEST_F(AssetManagerTest, IsTheProcessManagerWhileItLives) { EXPECT_EQ(TAssetManager::Get(), &mManager); }

TEST_F(AssetManagerTest, FindsLiveAssetsOnlyAndNeverKeepsThemAlive) {
    auto a = std::make_shared<CountingAsset>("a");
    mManager.Register("a:tex", a);
    EXPECT_EQ(mManager.Find("a:tex"), a);
    std::weak_ptr<TAsset> watch = a;
    a.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(mManager.Find("a:tex"), nullptr);
    // Find gives null once the only owner is gone, yet the entry is still counted.
    EXPECT_EQ(mManager.GetCount(), 1);  // the expired entry stays until ReleaseAll
}

// A Find on an unknown name adds no entry.
TEST_F(AssetManagerTest, MissesDoNotGrowTheMap) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mManager.Find(TString::Format("missing%d", i)), nullptr);
    EXPECT_EQ(mManager.GetCount(), 0);
}

// Registering a second asset under the same key replaces the entry. The first asset is untouched,
// since its own shared_ptr still holds it. Removing a missing key does nothing.
TEST_F(AssetManagerTest, RegisterReplacesButTheOlderAssetLivesOn) {
    auto first = std::make_shared<CountingAsset>("first");
    auto second = std::make_shared<CountingAsset>("second");
    mManager.Register("k", first);
    mManager.Register("k", second);
    EXPECT_EQ(mManager.Find("k"), second);
    EXPECT_EQ(first->mName, "first");
    EXPECT_EQ(mManager.GetCount(), 1);
    mManager.Remove("k");
    mManager.Remove("k");
    EXPECT_EQ(mManager.GetCount(), 0);
}

// Keys were registered b, c, a, yet the calls come out a then b, so they follow key order. "dead"
// expires before ReleaseAll, gets no Release call and is dropped, leaving 2 entries. Once every
// owner is gone, ReleaseAll drops all the entries without calling anything.
TEST_F(AssetManagerTest, ReleaseAllDropsDeadEntriesAndRestoreAllFollowsKeyOrder) {
    auto b = std::make_shared<CountingAsset>("b");
    auto a = std::make_shared<CountingAsset>("a");
    auto dead = std::make_shared<CountingAsset>("dead");
    mManager.Register("b", b);
    mManager.Register("c", dead);
    mManager.Register("a", a);
    dead.reset();
    mManager.ReleaseAll();
    EXPECT_EQ(mManager.GetCount(), 2);
    mManager.RestoreAll();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"release a", "release b", "restore a", "restore b"}));

    a.reset();
    b.reset();
    gCalls.clear();
    mManager.ReleaseAll();
    EXPECT_EQ(mManager.GetCount(), 0);
    EXPECT_TRUE(gCalls.empty());
}

// Remover's Release removes "b" while ReleaseAll is walking the entries. The walk must survive
// this, and the count drops to 1.
TEST_F(AssetManagerTest, AnAssetMayRemoveEntriesWhileBeingReleased) {
    class Remover : public TAsset {
    public:
        explicit Remover(TAssetManager& m) : mManager(m) {}
        void Release() override { mManager.Remove("b"); }
        TAssetManager& mManager;
    };
    auto a = std::make_shared<Remover>(mManager);
    auto b = std::make_shared<CountingAsset>("b");
    mManager.Register("a", a);
    mManager.Register("b", b);
    mManager.ReleaseAll();
    EXPECT_EQ(mManager.GetCount(), 1);
}

// The cast shares ownership, giving a use count of 2. It succeeds for the asset's own kind and for
// TAsset, and returns null for an unrelated kind or a null pointer.
TEST(AssetCast, ConvertsOnlyToTheAssetsOwnKinds) {
    std::shared_ptr<TAsset> asset = std::make_shared<CountingAsset>("x");
    auto counting = AssetCast<CountingAsset>(asset);
    ASSERT_NE(counting, nullptr);
    EXPECT_EQ(asset.use_count(), 2);  // shares ownership
    EXPECT_NE(AssetCast<TAsset>(asset), nullptr);
    EXPECT_EQ(AssetCast<OtherAsset>(asset), nullptr);
    EXPECT_EQ(AssetCast<CountingAsset>(nullptr), nullptr);
}
