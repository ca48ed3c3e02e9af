// Animated textures: the XML and packed descriptions, their inheritance
// rules and defaults, refusal of bad files, and drawing frames.
#include <cstring>
#include <string>

#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TDrawSpec.h"
#include "tests/engine/media/AnmWriter.h"
#include "tests/engine/media/ImageFixture.h"

using mediatest::AnmWriter;
using mediatest::ImageFixture;
using mediatest::Near;
using mediatest::Rgba;

namespace {

// Two 32 x 32 frames lie side by side on the 64 x 32 sheet; only frame a gives a registration
// point, transform, alpha and anchor, and frame b still reports (10, 20) and the doubling
// transform, so it takes them from the frame before it. The note element is skipped, and with no
// script element a default script naming both frames is expected.
const char kWellXml[] = R"(<sequence name="well" source="well.psd">
  <img name="sheet.png" regx="1" regy="2" w="64" h="32"/>
  <framelist>
    <frame x="0" y="0" w="32" h="32" name="a" regx="10" regy="20" xform="2 0 0 2" alpha="0.5">
      <anchor name="hand" x="3" y="4"/>
      <note text="ignored"/>
    </frame>
    <frame x="32" y="0" w="32" h="32" name="b"/>
  </framelist>
</sequence>
)";

// The same animation packed, version 2, without a script section.
std::string WellAnm(int version = 2) {
    // Each frame is packed as regx, regy, x, y, w, h, then alpha from version 2, the six transform
    // floats a b c d tx ty, the name, an anchor count and, per anchor, x, y and name; unlike the
    // XML, frame b spells out the registration point and transform.
    AnmWriter w;
    w.Tag("ANIM").Int(0).Int(version).Str("well").Str("well.psd");
    w.Tag("IMGN").Int(1).Int(2).Int(64).Int(32);
    // Version 1 alone carries four floats here, and it writes no alpha in the frames, so its first
    // frame reads back as fully opaque.
    if (version == 1) w.Float(0).Float(0).Float(0).Float(0);
    w.Str("sheet.png").Str("");
    w.Tag("FRMS").Int(2);
    w.Int(10).Int(20).Int(0).Int(0).Int(32).Int(32);
    if (version >= 2) w.Float(0.5f);
    w.Float(2).Float(0).Float(0).Float(2).Float(0).Float(0).Str("a").Int(1).Int(3).Int(4).Str("hand");
    w.Int(10).Int(20).Int(32).Int(0).Int(32).Int(32);
    if (version >= 2) w.Float(1.0f);
    w.Float(2).Float(0).Float(0).Float(2).Float(0).Float(0).Str("b").Int(0);
    return w.bytes;
}

// Both descriptions must produce these values; firstAlpha differs only because version 1 has no
// alpha. Frame i covers (32i, 0)-(32i + 32, 32), so frame 1 is (32, 0)-(64, 32); index 2 and index
// -1 are past the two frames and give an empty rect and (0, 0).
void ExpectWellFrames(const TAnimatedTexture& a, float firstAlpha) {
    const TAnimationData& d = a.GetAnimationData();
    EXPECT_STREQ(d.sequenceName.CStr(), "well");
    EXPECT_STREQ(d.source.CStr(), "well.psd");
    EXPECT_STREQ(d.imageName.CStr(), "sheet.png");
    EXPECT_EQ(d.imageRegX, 1);
    EXPECT_EQ(d.imageHeight, 32);
    EXPECT_EQ(d.maxFrameWidth, 32);
    ASSERT_EQ(a.GetFrameCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TAnimationFrame* f = a.GetFrame(i);
        EXPECT_EQ(a.GetRegistrationPoint(i), TVec2(10, 20)) << "frame " << i;
        EXPECT_EQ(a.GetFrameRect(i), TRect(32 * i, 0, 32 * i + 32, 32));
        EXPECT_TRUE(f->HasTransform());
        EXPECT_FLOAT_EQ(f->a, 2.0f);
        EXPECT_FLOAT_EQ(f->d, 2.0f);
        EXPECT_FLOAT_EQ(f->tx, 0.0f);
    }
    EXPECT_FLOAT_EQ(a.GetFrame(0)->alpha, firstAlpha);
    EXPECT_FLOAT_EQ(a.GetFrame(1)->alpha, 1.0f);
    ASSERT_EQ(a.GetFrame(0)->anchors.size(), 1u);
    EXPECT_STREQ(a.GetFrame(0)->anchors[0].name.CStr(), "hand");
    EXPECT_EQ(a.GetFrame(0)->anchors[0].y, 4);
    EXPECT_TRUE(a.GetFrame(1)->anchors.empty());
    EXPECT_STREQ(a.GetScript().CStr(), "function DoAnim()\n    delay(60);\n    frames{1,2};\nend\n");
    // The directory is the asset path up to its last slash.
    EXPECT_STREQ(a.GetDirectory().CStr(), "images/anim/");
    EXPECT_EQ(a.GetFrameRect(2), TRect());
    EXPECT_EQ(a.GetRegistrationPoint(-1), TVec2(0, 0));
}

TEST_F(ImageFixture, XmlAndAnmDescribeTheSameFrames) {
    AddAsset("images/anim/well.xml", kWellXml);
    AddAsset("images/anim/packed.anm", WellAnm());
    AddAsset("images/anim/old.anm", WellAnm(1));
    // The base name has no extension, yet the .xml file is found.
    auto xml = TAnimatedTexture::Get("images/anim/well", "", "");
    ASSERT_TRUE(xml);
    ExpectWellFrames(*xml, 0.5f);
    auto anm = TAnimatedTexture::Get("images/anim/packed", "", "");
    ASSERT_TRUE(anm);
    ExpectWellFrames(*anm, 0.5f);
    // Version 1 skips four values after the image size and has no frame alpha.
    auto old = TAnimatedTexture::Get("images/anim/old", "", "");
    ASSERT_TRUE(old);
    ExpectWellFrames(*old, 1.0f);
    // A second lookup of the same name returns the object already loaded, not a new one.
    EXPECT_EQ(TAnimatedTexture::Get("images/anim/well", "", ""), xml);
}

TEST_F(ImageFixture, XmlInheritanceScriptsAndImageFallback) {
    AddAsset("images/anim/inherit.xml", R"(<sequence><img name="images/quad.png"/><framelist>
        <frame x="0" y="0" w="1" h="1"/>
        <frame x="1" y="0" w="1" h="1" regx="5" regy="6" xform="1 2 3"/>
        <frame x="1" y="1" w="0" h="1"/>
      </framelist><script>function Go() end</script></sequence>)");
    auto a = TAnimatedTexture::Get("images/anim/inherit.xml", "", "");
    ASSERT_TRUE(a) << "the image loads by its bare name when the directory has none";
    // Frame 0 has no xform and nothing before it to inherit, so it keeps the identity defaults and
    // a (0, 0) point.
    EXPECT_FALSE(a->GetFrame(0)->HasTransform());
    EXPECT_EQ(a->GetRegistrationPoint(0), TVec2(0, 0));
    const TAnimationFrame* second = a->GetFrame(1);
    // xform "1 2 3" fills a, b and c in order; d is left at 0 because the list stops after three
    // numbers.
    EXPECT_FLOAT_EQ(second->a, 1.0f);
    EXPECT_FLOAT_EQ(second->c, 3.0f);
    EXPECT_FLOAT_EQ(second->d, 0.0f) << "values not given keep their defaults";
    // Frame 2 sets neither point nor xform, so it inherits frame 1's (5, 6) and b = 2.
    EXPECT_EQ(a->GetRegistrationPoint(2), TVec2(5, 6));
    EXPECT_FLOAT_EQ(a->GetFrame(2)->b, 2.0f);
    EXPECT_STREQ(a->GetScript().CStr(), "function Go() end");
    a->SetCurrentFrame(2);
    // Frame 2 is zero pixels wide, so the current width becomes 0.
    EXPECT_EQ(a->GetWidth(), 0);
    // Only indices 0 to 2 exist, so 3 and -1 leave the current frame at 2.
    a->SetCurrentFrame(3);
    EXPECT_EQ(a->GetCurrentFrame(), 2) << "out-of-range frames are ignored";
    a->SetCurrentFrame(-1);
    EXPECT_EQ(a->GetHeight(), 0);
}

TEST_F(ImageFixture, IncompleteXmlIsRefusedWithItsReason) {
    const struct {
        const char* name;
        const char* xml;
        const char* logged;
    } cases[] = {
        {"noseq", "<animation/>", "Animation images/anim/noseq does not contain a sequence node"},
        {"noimg", "<sequence><framelist><frame w=\"1\"/></framelist></sequence>", "does not contain an img node"},
        {"nolist", "<sequence><img name=\"sheet.png\"/></sequence>", "does not contain a framelist node"},
        {"noframes", "<sequence><img name=\"sheet.png\"/><framelist/></sequence>", "does not contain any frames!"},
    };
    for (const auto& c : cases) AddAsset(std::string("images/anim/") + c.name + ".xml", c.xml);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file misses one required node, so loading fails and the log names that node.
        EXPECT_FALSE(TAnimatedTexture::Get((std::string("images/anim/") + c.name).c_str(), "", "").get());
        EXPECT_TRUE(LogHas(c.logged));
    }
}

TEST_F(ImageFixture, BadAnmFilesAreRefused) {
    const std::string good = WellAnm();
    std::string lyingCount = good;
    // The frame count is the little-endian int32 just after the FRMS tag; its byte at offset 3 is
    // the high byte, so 0x40 makes it 0x40000002, 1073741826 frames.
    const size_t frames = good.find("FRMS") + 4;
    lyingCount[frames + 3] = 0x40;  // a count of a billion frames
    std::string longString = good;
    // The first "well" is the sequence name, whose length prefix starts four bytes earlier;
    // setting its two low bytes gives a length of 0x7F7F, 32639 bytes, past the file's end.
    longString[good.find("well") - 4] = 0x7F;  // the sequence name claims 127 bytes... and more
    longString[good.find("well") - 3] = 0x7F;
    AnmWriter script;
    // The script section announces 1000 bytes but carries only eight.
    script.Tag("SCRP").Int(1000).Raw("function");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"tag", "ANIX" + good.substr(4)},          {"frames", lyingCount},          {"string", longString},
        {"cut", good.substr(0, good.size() - 10)}, {"script", good + script.bytes},
    };
    for (const auto& c : cases) AddAsset(std::string("images/anim/bad_") + c.name + ".anm", c.bytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TAnimatedTexture::Get((std::string("images/anim/bad_") + c.name).c_str(), "", "").get());
    }
    // Of the five cases, only the oversized frame count has its message checked.
    EXPECT_TRUE(LogHas("TAnimatedTexture::LoadAnm: images/anim/bad_frames.anm: frame count larger than the file"));
    // A fourth section other than a script: the default script.
    AnmWriter other;
    // An unknown fourth section is passed over rather than refused.
    other.Tag("XTRA").Int(0);
    AddAsset("images/anim/other.anm", good + other.bytes);
    auto a = TAnimatedTexture::Get("images/anim/other", "", "");
    ASSERT_TRUE(a);
    // The packed file has no script, so the default one listing frames 1 and 2 is returned.
    EXPECT_GE(a->GetScript().Find("frames{1,2};"), 0);
}

// Frame 0 is red, frame 1 blue; each 32 x 32 with its registration point at
// (10, 20), drawn at (100, 100) at double size by the frame transform.
TEST_F(ImageFixture, FramesDrawAroundTheirRegistrationPoint) {
    AddAsset("images/anim/well.xml", kWellXml);
    auto a = TAnimatedTexture::Get("images/anim/well", "", "");
    ASSERT_TRUE(a);
    const Rgba blue{0, 0, 255, 255};
    a->SetCurrentFrame(1);
    Drawn([&] { a->DrawAt(100, 100, 1.0f, 1.0f, 0.0f, 0); });
    // Left of the point: 20 pixels (10 doubled); right: 44.
    EXPECT_TRUE(Near(Presented(82, 100), blue));
    EXPECT_TRUE(Near(Presented(140, 100), blue));
    EXPECT_FALSE(Near(Presented(78, 100), blue));
    // Mirrored, the point stays put and the frame reaches the other way.
    Drawn([&] { a->DrawAt(100, 100, 1.0f, 1.0f, 0.0f, kDrawFlipX); });
    // Flipped, the same widths swap sides: 100 - 44 = 56 to 100 + 20 = 120.
    EXPECT_TRUE(Near(Presented(60, 100), blue));
    EXPECT_TRUE(Near(Presented(118, 100), blue));
    EXPECT_FALSE(Near(Presented(124, 100), blue));
    // A source rectangle counts within the frame: (0,0)-(10,10) of frame 1.
    TDrawSpec spec(TVec2(100, 100), 1.0f, 1.0f, kDrawSourceRect | kDrawUseOrigin);
    // The rectangle is taken from frame 1's place on the sheet, (32, 0)-(42, 10); doubled it
    // covers 20 pixels, so 105 lies inside and 125 outside.
    spec.sourceRect = TRect(0, 0, 10, 10);
    Drawn([&] { a->Draw(spec); });
    EXPECT_TRUE(Near(Presented(105, 105), blue));
    EXPECT_FALSE(Near(Presented(125, 105), blue));
    // Frame 0 is half transparent.
    a->SetCurrentFrame(0);
    Drawn([&] { a->DrawAt(100, 100, 1.0f, 1.0f, 0.0f, 0); });
    // Half of 255 is 127; the last argument allows a difference of up to 4 per channel.
    EXPECT_TRUE(Near(Presented(100, 100), Rgba{127, 0, 0, 255}, 4));
}

}  // namespace
