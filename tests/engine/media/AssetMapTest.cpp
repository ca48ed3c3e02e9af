// The asset map: base names find their files by extension, the extension
// chooses the kind, and lookups answer by kind.
#include "engine/foundation/TAssetMap.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TTexture.h"
#include "engine/script/TScriptCode.h"
#include "tests/engine/media/ImageFixture.h"

using mediatest::ImageFixture;

namespace {

// Stands in for the sound asset class in lookups by kind.
struct FakeSound : TAsset {
    // The address of this very function serves as the kind id, so it is distinct from every other
    // function's address and needs no registry.
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&FakeSound::ClassId); }
};

TEST_F(ImageFixture, AssetMapFindsFilesAndKinds) {
    // The base name images/both has both a .png and a .xml file, so the check below shows which
    // extension wins.
    AddAsset("images/both.png", Fixture("quad.png"));
    AddAsset("images/both.xml",
             "<sequence><img name=\"images/quad.png\"/><framelist><frame w=\"1\" h=\"1\"/></framelist></sequence>");
    AddAsset("images/hello.lua", "x = 1\n");
    AddAsset("images/notes.txt", "not an asset");
    TAssetMap map;
    map.AddAsset("images/quad", nullptr, false);
    map.AddAsset("images/both", nullptr, false);
    // A path with a backslash and an explicit extension is accepted as well.
    map.AddAsset("images\\quad.png", nullptr, false);
    map.AddAsset("images/hello", nullptr, false);

    auto quad = map.GetTexture<TTexture>("images/quad");
    ASSERT_TRUE(quad);
    EXPECT_FALSE(TAnimatedTexture::AsAnimatedTexture(quad));
    // Both names reach the same image, so the lookups return one shared object.
    EXPECT_EQ(map.GetTexture<TTexture>("images/quad.png"), quad) << "the texture cache shares the image";
    EXPECT_TRUE(TAnimatedTexture::AsAnimatedTexture(map.GetTexture<TTexture>("images/both"))) << ".xml is tried first";
    // Lookups treat a backslash like a slash.
    EXPECT_TRUE(map.HasAsset("images\\quad"));
    ASSERT_TRUE(map.HasAsset("images/hello"));
    EXPECT_FALSE(map.GetTexture<TTexture>("images/hello")) << "a script is no texture, and that is not logged";
    EXPECT_FALSE(LogHas("Texture asset not found"));

    // .txt is no known asset extension, so the add fails with a log and nothing is stored.
    map.AddAsset("images/notes.txt", nullptr, false);
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Error loading images/notes.txt"));
    map.AddAsset("images/quad.PNG", nullptr, false);
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Error loading images/quad.PNG")) << "extensions compare exactly";
    // The failure message repeats the name as given, suffix included.
    map.AddAsset("images/nothing?group=1", nullptr, false);
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Failed to find asset images/nothing?group=1 with any standard extension"));
    // With quiet set, the second miss leaves the count of that message at one.
    map.AddAsset("images/nothing", nullptr, true);
    EXPECT_EQ(LogCount("Failed to find asset"), 1u) << "quiet";
    EXPECT_FALSE(map.HasAsset("images/notes.txt"));

    EXPECT_FALSE(map.GetSound<FakeSound>("sfx/click"));
    EXPECT_TRUE(LogHas("Sound asset not found: sfx/click"));
    // images/one was never added; with auto load off the lookup fails and the log gives that
    // reason.
    EXPECT_FALSE(map.GetTexture<TTexture>("images/one"));
    EXPECT_TRUE(LogHas("Texture asset not found: images/one (auto load set to false)"));
    map.SetAutoLoad(true);
    // Once auto load is on, the same lookup loads the file on demand.
    EXPECT_TRUE(map.GetTexture<TTexture>("images/one"));
}

TEST_F(ImageFixture, AssetMapKeepsItsAssetsAlive) {
    // The weak pointer tracks the texture without keeping it alive.
    std::weak_ptr<TTexture> held;
    {
        TAssetMap map;
        map.AddAsset("images/quad", nullptr, false);
        held = map.GetTexture<TTexture>("images/quad");
        EXPECT_FALSE(held.expired());
        // An asset handed in is stored as it is.
        auto other = TTexture::GetWithFlags("images/one.png", 0);
        // Adding under a name already present replaces the stored asset with the one handed in.
        map.AddAsset("images/quad", other, false);
        EXPECT_EQ(map.GetTexture<TTexture>("images/quad"), other);
    }
    // Once the map is gone, nothing holds the first texture any longer, so it has been released.
    EXPECT_TRUE(held.expired());
}

}  // namespace
