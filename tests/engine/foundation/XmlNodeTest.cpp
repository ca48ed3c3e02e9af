// The lenient XML reader, the indenting writer and ZXML blocks.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TXmlNode.h"
#include "tests/engine/foundation/ZxmlFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

// Returns the attribute's value as a std::string, which is empty when the attribute is absent. If
// quoted is given, it reports whether the value was quoted in the source.
std::string Attr(const TXmlNode* node, const char* name, bool* quoted = nullptr) {
    TString v;
    node->GetAttribute(v, name, quoted);
    return v.CStr();
}

std::string Text(const TXmlNode* node) { return node->GetText().CStr(); }

// Names of a node's children, joined by "|".
std::string ChildNames(const TXmlNode& node) {
    std::string out;
    // The separator is added only before the second and later names.
    for (const TXmlNode* c : node.Children()) out += std::string(out.empty() ? "" : "|") + c->GetName().CStr();
    return out;
}

TEST(XmlReader, AttributesTextJoiningAndSelfClosingChild) {
    TXmlNode doc;
    doc.Parse("<a x=\"1\" y=2>hello   big<b/>world</a>");
    ASSERT_EQ(ChildNames(doc), "a");
    const TXmlNode* a = doc.Children().front();
    bool quoted = false;
    EXPECT_EQ(Attr(a, "x", &quoted), "1");
    EXPECT_TRUE(quoted);
    EXPECT_EQ(Attr(a, "y", &quoted), "2");
    EXPECT_FALSE(quoted);
    EXPECT_EQ(Attr(a, "z"), "");
    // Runs of spaces collapse to one, and the text pieces before and after <b/> are joined by a
    // space.
    EXPECT_EQ(Text(a), "hello big world");
    ASSERT_EQ(ChildNames(*a), "b");
    EXPECT_EQ(Text(a->Children().front()), "");
    EXPECT_FALSE(a->Children().front()->HasChildren());
}

TEST(XmlReader, DeclarationCommentsAndQuotedMarkup) {
    // Each row gives input, expected top-level names and expected text of the last top-level
    // child. Declarations and DOCTYPE stay as children named "?xml" and "!DOCTYPE". A '>' inside a
    // comment ends it early, so the remainder becomes the parent's text. Quoted attribute values
    // may hold '<' and '='. Quoted text keeps its inner spaces but loses the quotes.
    struct Case {
        const char* input;
        const char* topChildren;
        const char* firstText;  // text of the last top-level child
    } cases[] = {
        {"<?xml version=\"1.0\"?><settings><v>1</v></settings>", "?xml|settings", ""},
        {"<r><!-- a b --></r>", "r", ""},
        {"<r><!-- a > b --></r>", "r", "b -- >"},
        {"<r t=\"x < y = z\">in</r>", "r", "in"},
        {"<r>\"two  words\" <s /></r>", "r", "two  words"},
        {"<!DOCTYPE html><r>x</r>", "!DOCTYPE|r", "x"},
    };
    for (const Case& c : cases) {
        TXmlNode doc;
        doc.Parse(c.input);
        EXPECT_EQ(ChildNames(doc), c.topChildren) << c.input;
        if (doc.HasChildren()) {
            EXPECT_EQ(Text(doc.Children().back()), c.firstText) << c.input;
        }
    }
    TXmlNode doc;
    doc.Parse("<?xml version=\"1.0\"?><settings><v>1</v></settings>");
    // The declaration's pseudo-attributes are read like an element's.
    EXPECT_EQ(Attr(doc.Children().front(), "version"), "1.0");
    TXmlNode comment;
    comment.Parse("<r><!-- a b --></r>");
    const TXmlNode* c = comment.Children().front()->Children().front();
    // A comment becomes a child named "!--" that carries no attributes.
    EXPECT_EQ(std::string(c->GetName().CStr()), "!--");
    EXPECT_TRUE(c->Attributes().empty());
    TXmlNode quotedAttr;
    quotedAttr.Parse("<r t=\"x < y = z\">in</r>");
    EXPECT_EQ(Attr(quotedAttr.Children().front(), "t"), "x < y = z");
}

TEST(XmlReader, EntitiesAreDecodedAndNeverMarkup) {
    struct Case {
        const char* input;
        const char* text;
    } cases[] = {
        {"<e>1 &lt; 2</e>", "1 < 2"},
        {"<e>&#233;</e>", "\xE9"},
        {"<e>&#321;</e>", "A"},  // the low 8 bits
        {"<e>&lt;b&gt;x&lt;/b&gt;</e>", "<b>x</b>"},
        {"<e>&amp;&quot;&apos;&unknown; &#12</e>", "&\"'&unknown; &#12"},
        {"<e>a&#0;b</e>", "ab"},
    };
    // Entities decode only into text. A numeric entity keeps its low 8 bits (321 = 0x141, giving
    // 0x41). Unknown or unterminated entities stay literal, and &#0; is dropped.
    for (const Case& c : cases) {
        TXmlNode doc;
        doc.Parse(c.input);
        ASSERT_TRUE(doc.HasChildren()) << c.input;
        EXPECT_EQ(Text(doc.Children().front()), c.text) << c.input;
        // Decoded "<b>" must never turn into a child element.
        EXPECT_FALSE(doc.Children().front()->HasChildren()) << c.input;
    }
}

TEST(XmlReader, ClosingTagsAreLenient) {
    TXmlNode doc;
    // A closing tag whose name does not match still closes the open element, so "y" becomes the
    // document's own text.
    doc.Parse("<a>x</b>y<c/>");
    EXPECT_EQ(ChildNames(doc), "a|c");
    EXPECT_EQ(Text(doc.Children().front()), "x");
    EXPECT_EQ(Text(&doc), "y");

    TXmlNode top;
    top.Parse("<a/></z><late/>");  // a closing tag at the top ends the parse
    EXPECT_EQ(ChildNames(top), "a");

    TXmlNode cut;
    cut.Parse("<a k=\"v\"><b x=");  // the input ends inside a tag
    EXPECT_EQ(ChildNames(cut), "a");
    // Elements still open when input runs out stay in the tree.
    EXPECT_EQ(ChildNames(*cut.Children().front()), "b");

    TXmlNode stop;
    stop.Parse("<a>x\xFFy</a>");  // a byte 0xFF ends a string source
    EXPECT_EQ(Text(stop.Children().front()), "x");
}

TEST(XmlReader, ParsingAddsToWhatTheNodeHolds) {
    TXmlNode doc;
    doc.Parse("<a/>");
    // A second Parse appends to the existing children instead of replacing them.
    doc.Parse("<b/>");
    EXPECT_EQ(ChildNames(doc), "a|b");
    TString name;
    TXmlNode* child = nullptr;
    // ResetChildIterator starts the walk. Each NextChild yields a name and node, and it returns
    // false after the last one.
    doc.ResetChildIterator();
    ASSERT_TRUE(doc.NextChild(name, child));
    EXPECT_STREQ(name.CStr(), "a");
    ASSERT_TRUE(doc.NextChild(name, child));
    EXPECT_EQ(child, doc.FindChild("b"));
    EXPECT_FALSE(doc.NextChild(name, child));
    // FindChild matches names case-sensitively.
    EXPECT_EQ(doc.FindChild("B"), nullptr);
}

TEST(XmlReader, DeepNestingNeitherOverflowsNorLeaks) {
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    auto* doc = new TXmlNode();
    // 200000 unclosed tags nest one inside another, and both parsing and the delete below must
    // cope with that depth.
    doc->Parse(deep.c_str());
    const TXmlNode* n = doc;
    int depth = 0;
    while (n->HasChildren()) n = n->Children().front(), ++depth;
    EXPECT_EQ(depth, 200000);
    delete doc;
}

TEST(XmlWriter, ExactLayout) {
    TXmlNode n("n");
    n.SetAttribute("k", "v");
    n.AppendText("t", 1);
    // The writer puts each attribute on its own line, indented four spaces past the tag. Text goes
    // on its own line at the element's indent, followed by the closing tag.
    EXPECT_STREQ(n.ToString().CStr(), "<n\n    k=\"v\">\nt\n</n>\n");

    TXmlNode root("root");
    root.SetAttributeInt("count", -3);
    root.SetAttribute("count", "2");  // replaces the first of that name
    TXmlNode* child = root.AddChild("item");
    // Passing false writes the value without quotes.
    child->AppendAttribute("raw", "1", false);
    // The 10 bytes include the newline, which is written as &#10;, while <, & and " become named
    // entities.
    child->AppendText("a<b & \"c\"\n", 10);
    root.AddChild("empty");
    EXPECT_STREQ(root.ToString().CStr(),
                 "<root\n"
                 "    count=\"2\">\n"
                 "    <item\n"
                 "        raw=1>\n"
                 "    a&lt;b &amp; &quot;c&quot;&#10;\n"
                 "    </item>\n"
                 "    <empty>\n"
                 "    </empty>\n"
                 "</root>\n");
}

TEST(XmlWriter, BytesOutsideAsciiRoundTrip) {
    TXmlNode n("t");
    n.AppendText("\xC3\xA9", 2);
    n.SetAttribute("a", "\xE2\x82\xAC'");
    TString written = n.ToString();
    // Each byte above 0x7F is written as its own decimal entity, and parsing rebuilds the
    // identical bytes.
    EXPECT_STREQ(written.CStr(), "<t\n    a=\"&#226;&#130;&#172;&apos;\">\n&#195;&#169;\n</t>\n");
    TXmlNode back;
    back.Parse(written.CStr());
    ASSERT_TRUE(back.HasChildren());
    EXPECT_EQ(Text(back.Children().front()), "\xC3\xA9");
    EXPECT_EQ(Attr(back.Children().front(), "a"), "\xE2\x82\xAC'");
}

class ZxmlTest : public ::testing::Test {
protected:
    std::string Path(const char* name) { return testharness::TestDir() + "/" + name; }
    std::string Load(const std::string& path) {
        TXmlNode doc;
        // The first top-level element is rewritten with ToString, so a plain file and a packed
        // file can be compared as text. "<nothing>" marks a load that produced no element.
        doc.LoadFile(("::" + path).c_str());
        return doc.HasChildren() ? doc.Children().front()->ToString().CStr() : "<nothing>";
    }
    const std::string kPlain = "<settings>\n  <v a=\"1\">on &amp; off</v>\n  <w/>\n</settings>\n";
};

TEST_F(ZxmlTest, CompressedFileReadsLikeThePlainOne) {
    testharness::WriteFile(Path("plain.xml"), kPlain);
    testharness::WriteFile(Path("packed.xml"), MakeZxml(kPlain));
    std::string plain = Load(Path("plain.xml"));
    EXPECT_NE(plain, "<nothing>");
    EXPECT_EQ(Load(Path("packed.xml")), plain);

    std::string block = MakeZxml(kPlain);
    TXmlNode fromMemory;
    // Parse with an explicit size also recognises and unpacks a ZXML block held in memory.
    fromMemory.Parse(block.data(), block.size());
    ASSERT_TRUE(fromMemory.HasChildren());
    EXPECT_EQ(fromMemory.Children().front()->ToString().CStr(), plain);
    EXPECT_EQ(Load(Path("missing.xml")), "<nothing>");
}

TEST_F(ZxmlTest, DamagedBlocksAddNothing) {
    std::string good = MakeZxml(kPlain);
    // Overwrites four bytes at the given offset with v, least significant byte first, matching the
    // header layout MakeZxml writes.
    auto withU32 = [&](size_t at, uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    std::string flipped = good;
    // Corrupts one byte in the middle of the stream.
    flipped[good.size() / 2] ^= 0x5A;
    const std::string cases[] = {
        good.substr(0, good.size() - 5),                        // truncated stream
        withU32(8, static_cast<uint32_t>(kPlain.size() + 10)),  // text size larger than the stream gives
        withU32(8, 3),                                          // smaller
        withU32(4, 0xFFFFFFF0u),                                // compressed size beyond the file
        withU32(8, kMaxZxmlTextSize + 1),                       // over the limit
        flipped,
        "ZXML\x01",
    };
    // Every damaged block must yield no children, whether loaded from a file or parsed from
    // memory.
    for (size_t i = 0; i < std::size(cases); ++i) {
        testharness::WriteFile(Path("bad.xml"), cases[i]);
        EXPECT_EQ(Load(Path("bad.xml")), "<nothing>") << "case " << i;
        TXmlNode doc;
        doc.Parse(cases[i].data(), cases[i].size());
        EXPECT_FALSE(doc.HasChildren()) << "case " << i;
    }
}

}  // namespace
