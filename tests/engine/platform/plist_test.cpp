/*
 * Checks the property list value type and the reading and writing of lists as XML and binary. The
 * value tests build PlistValue objects directly; the parsing tests hand bytes to parsePlist, many
 * with a required root kind and a string that receives the reason for a refusal. XML input is
 * mostly a body wrapped by document(), while binary input comes from libplist or is put together
 * byte by byte. The fixture at the end points the shared FileUtils at a temporary directory, so
 * that loadPlist can be given bare file names.
 */
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

using testing::TempDir;
using testing::warningsContaining;

// The body goes in unchecked, so a test can pass unbalanced markup to get a document that is
// broken inside an intact header and closing tag.
std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

TEST(PlistValue, GettersGiveTheFallbackOnAnotherType) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One value and what each getter must give for it. Numbers convert to each other, and a real
    // is cut toward zero: 2.9 gives 2 and -2.9 gives -2, while 1e30 exceeds int64_t and gives the
    // fallback -7. Nothing else converts: false gives -7 as an integer, not 0.
    struct Case {
        PlistValue value;
        // The fallback is true, so only the row holding false shows a stored boolean winning over
        // it.
        bool asBool;
        int64_t asInt;
        double asReal;
        std::string asString;
    };
    // Fallbacks used below: asBool(true), asInt(-7), asReal(-7.5), asString("fb").
    const Case cases[] = {
        {PlistValue(), true, -7, -7.5, "fb"},
        {PlistValue(false), false, -7, -7.5, "fb"},
        {PlistValue(-5), true, -5, -5.0, "fb"},
        {PlistValue(2.9), true, 2, 2.9, "fb"},
        {PlistValue(-2.9), true, -2, -2.9, "fb"},
        {PlistValue(1e30), true, -7, 1e30, "fb"},  // does not fit in 64 bits
        {PlistValue("12"), true, -7, -7.5, "12"},  // no parsing of numbers from text
        {PlistValue::array(), true, -7, -7.5, "fb"},
        {PlistValue::dictionary(), true, -7, -7.5, "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString + " type " + std::to_string(static_cast<int>(c.value.type())));
        EXPECT_EQ(c.value.asBool(true), c.asBool);
        EXPECT_EQ(c.value.asInt(-7), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asReal(-7.5), c.asReal);
        EXPECT_EQ(c.value.asString("fb"), c.asString);
    }
    // NaN is tested apart from the table because it equals nothing, itself included, so the asReal
    // column could never match it.
    EXPECT_EQ(PlistValue(nan).asInt(-7), -7);
}

TEST(PlistValue, LookupsThatFindNothingGiveNullAndChainSafely) {
    // A default-constructed value accepts set() and behaves as a dictionary from then on; no
    // explicit dictionary() is needed.
    PlistValue dict;
    dict.set("b", 2);
    dict.set("a", PlistValue::array());
    dict.set("b", 3);  // replaces
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict["b"].asInt(), 3);
    EXPECT_EQ(dict.entries().front().first, "a");  // sorted by key

    EXPECT_TRUE(dict["missing"].isNull());
    EXPECT_TRUE(dict["a"].at(0).isNull());
    // Each lookup on a null gives null again, so three failed steps in a row end in the fallback 9
    // without a check between them.
    EXPECT_EQ(dict["missing"]["deeper"].at(3).asInt(9), 9);
    EXPECT_TRUE(PlistValue(5)["key"].isNull());
    EXPECT_TRUE(PlistValue("text").at(0).isNull());
    // The result tells whether an entry was there to remove, hence true once and false for the
    // same key afterwards.
    EXPECT_TRUE(dict.erase("a"));
    EXPECT_FALSE(dict.erase("a"));
    EXPECT_FALSE(dict.contains("a"));
}

TEST(Plist, ReadsEveryXmlTypeIncludingNegativeIntegersAndUtf8) {
    std::string xml = document(R"(<dict>
        <key>count</key><integer>-42</integer>
        <key>big</key><integer>9007199254740993</integer>
        <key>speed</key><real>2.5</real>
        <key>whole</key><real>3</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>name</key><string>Caf&#233; &lt;&amp;&gt; 日本</string>
        <key>empty</key><string></string>
        <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
        <key>nested</key><dict><key>x</key><real>-0.5</real></dict>
    </dict>)");
    std::string why;
    std::optional<PlistValue> value =
        parsePlist(std::string_view(xml), PlistRoot::Dictionary, &why);
    ASSERT_TRUE(value) << why;
    const PlistValue& v = *value;
    EXPECT_EQ(v.size(), 10u);
    EXPECT_EQ(v["count"].asInt(), -42);
    // This is 2^53 + 1, which a double cannot hold: an integer that passed through one would come
    // back as 9007199254740992.
    EXPECT_EQ(v["big"].asInt(), 9007199254740993);
    EXPECT_EQ(v["speed"].asReal(), 2.5);
    // The element decides the type, not the digits: a real written as 3 stays Real, and asInt()
    // converts it.
    EXPECT_EQ(v["whole"].type(), PlistValue::Type::Real);
    EXPECT_EQ(v["whole"].asInt(), 3);
    EXPECT_TRUE(v["on"].asBool());
    // With true as the fallback, false can only have come from the document.
    EXPECT_FALSE(v["off"].asBool(true));
    // The numeric reference and the named entities are decoded, while the raw UTF-8 characters
    // pass through unchanged.
    EXPECT_EQ(v["name"].asString(), "Café <&> 日本");
    // An empty element is still a string; a null in its place would fail this type check.
    EXPECT_EQ(v["empty"].type(), PlistValue::Type::String);
    ASSERT_EQ(v["list"].size(), 3u);
    EXPECT_EQ(v["list"].at(1).asString(), "two");
    EXPECT_TRUE(v["list"].at(2).isDictionary());
    EXPECT_EQ(v["nested"]["x"].asReal(), -0.5);
}

TEST(Plist, XmlRoundTripKeepsValuesTypesAndAwkwardText) {
    PlistValue root;
    root.set("", "empty key");
    // Text that could end a CDATA section or pass for markup. The characters &amp; must return as
    // those five and not as a lone &, so the ampersand itself has to be escaped.
    root.set("<key & \"quote\">", "]]> <![CDATA[ & &amp; <plist>");
    root.set("ünïcødé 🙂", "line\nbreak\ttab");
    // The magnitude of the minimum is 2^63, one more than the largest int64_t, so reading the
    // digits as a positive int64_t and then negating would overflow.
    root.set("min", std::numeric_limits<int64_t>::min());
    root.set("max", std::numeric_limits<int64_t>::max());
    // 0.1 has no exact binary form, so its text needs enough digits to read back as the same
    // double.
    root.set("tenth", 0.1);
    root.set("one", 1.0);
    root.set("yes", true);
    PlistValue list;
    list.append(PlistValue::dictionary());
    list.append(PlistValue::array());
    list.append(-1);
    root.set("list", list);

    std::string xml = toPlistXml(root);
    std::string why;
    std::optional<PlistValue> back = parsePlist(std::string_view(xml), PlistRoot::Dictionary, &why);
    ASSERT_TRUE(back) << why << "\n" << xml;
    EXPECT_EQ(*back, root);
    // A real with a whole value must be written so that it is read back as a real, not as the
    // integer 1.
    EXPECT_EQ((*back)["one"].type(), PlistValue::Type::Real);
}

TEST(Plist, NullValuesAreLeftOutWhenWritten) {
    PlistValue root;
    // The key is dropped along with its null. Written alone it would give a key without a value,
    // which the parser refuses in the malformed XML test.
    root.set("gone", PlistValue());
    root.set("kept", 1);
    PlistValue list;
    // Leaving a null out of an array moves later items up: "x" is appended second but read back at
    // index 0.
    list.append(PlistValue());
    list.append("x");
    root.set("list", list);
    std::optional<PlistValue> back = parsePlist(std::string_view(toPlistXml(root)));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->contains("gone"));
    EXPECT_EQ((*back)["list"].size(), 1u);
    EXPECT_EQ((*back)["list"].at(0).asString(), "x");
}

TEST(Plist, ReadsBinaryPlistsAndRejectsBrokenOnes) {
    plist_t dict = plist_new_dict();
    // As an unsigned number this is 2^64 - 3, with the same 64 bits as the signed -3; the reader
    // must give back the signed value.
    plist_dict_set_item(dict, "n", plist_new_uint(static_cast<uint64_t>(-3)));
    plist_dict_set_item(dict, "s", plist_new_string("bin"));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bin, &length);
    // The dictionary owns the nodes set into it, so this releases the whole tree. The buffer in
    // bin is separate and has its own release function below.
    plist_free(dict);
    // A binary plist contains zero bytes, so the copy must go by length and not stop at a
    // terminator.
    std::string data(bin, length);
    plist_to_bin_free(bin);

    std::optional<PlistValue> value = parsePlist(std::string_view(data), PlistRoot::Dictionary);
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["n"].asInt(), -3);
    EXPECT_EQ((*value)["s"].asString(), "bin");

    std::string why;
    // The last 32 bytes are the trailer, which locates the offset table and the top object. Six
    // bytes less leaves it incomplete, though the header and the objects are intact.
    EXPECT_FALSE(
        parsePlist(std::string_view(data).substr(0, data.size() - 6), PlistRoot::Any, &why));
    EXPECT_NE(why, "");
    // The right opening bytes alone do not make a binary plist.
    EXPECT_FALSE(parsePlist(std::string_view("bplist00 not really")));
}

// libplist accepts several of these silently, as an empty or partial dictionary.
TEST(Plist, MalformedXmlIsReportedNotReadAsEmpty) {
    const char* cases[] = {
        "",
        "hello world",
        "<dict><key>a</key><integer>1</integer></dict>",  // no <plist> document
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer>",
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></pl",
        "<plist version=\"1.0\"><dict><key>a</key></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer><key>b</key></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><foo>1</foo></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><string>a&zz;b</string></dict></plist>",
        "<plist version=\"1.0\"></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer>"
        "<key>a</key><integer>2</integer></dict></plist>",  // a key twice
    };
    // The reason is a new string for every text, so a message left by an earlier case cannot
    // satisfy the check.
    for (const char* text : cases) {
        std::string why;
        // Any root kind is accepted here, so a refusal must come from the text itself.
        EXPECT_FALSE(parsePlist(std::string_view(text), PlistRoot::Any, &why)) << text;
        EXPECT_NE(why, "") << text;
    }
}

TEST(Plist, MarkupInsideCommentsCdataAndAByteOrderMarkIsNotContent) {
    // Three documents that must be accepted: a key inside a comment, where it belongs to no
    // dictionary; tag-like text in CDATA, which is the string's own text; and the bytes EF BB BF
    // ahead of the XML declaration.
    const std::string cases[] = {
        document("<!-- <key>x</key><string>y</string> --><dict/>"),
        document("<dict><key>k</key><string><![CDATA[<key>in</key>]]></string></dict>"),
        "\xEF\xBB\xBF" + document("<dict/>"),
    };
    for (const std::string& text : cases) {
        std::string why;
        EXPECT_TRUE(parsePlist(std::string_view(text), PlistRoot::Dictionary, &why)) << why << "\n"
                                                                                     << text;
    }
    std::optional<PlistValue> cdata = parsePlist(std::string_view(cases[1]));
    ASSERT_TRUE(cdata);
    EXPECT_EQ((*cdata)["k"].asString(), "<key>in</key>");
}

// `depth` arrays, each inside the one before.
std::string nestedXmlArrays(size_t depth) {
    std::string body;
    // A level takes 15 bytes, 7 for the opening tag and 8 for the closing one.
    body.reserve(depth * 15);
    for (size_t i = 0; i < depth; ++i) body += "<array>";
    for (size_t i = 0; i < depth; ++i) body += "</array>";
    return document(body);
}

// A binary plist of `depth` arrays, each inside the one before: every array but the innermost
// holds `references` references to the next one (one object shared by them all). With `loop`,
// the innermost holds the outermost.
std::string nestedBinaryArrays(size_t depth, size_t references = 1, bool loop = false) {
    // The layout is an 8-byte header, the array objects, the table of their offsets and a 32-byte
    // trailer. Object i is the array at level i, counted from 0 at the outside, and refers to
    // object i + 1.
    std::string data = "bplist00";
    // Appends the lowest `bytes` bytes of the value, highest first, as the format requires:
    // put(258, 4) adds 00 00 01 02.
    auto put = [&](uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) data += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    std::vector<uint64_t> offsets;
    for (size_t i = 0; i < depth; ++i) {
        offsets.push_back(data.size());
        const bool innermost = i + 1 == depth;
        const size_t count = innermost ? (loop ? 1 : 0) : references;
        // The high four bits mark an array and the low four hold its count. A low half of 15 would
        // announce a separate length, so `references` must stay below 15.
        data += static_cast<char>(0xA0 | count);
        for (size_t k = 0; k < count; ++k) put(innermost ? 0 : i + 1, 4);
    }
    const uint64_t table = data.size();
    // Four bytes per offset are needed: 100000 arrays of five bytes each reach offsets near
    // 500000, too large for two bytes.
    for (uint64_t offset : offsets) put(offset, 4);
    // The trailer starts here: six zero bytes, the two sizes, then three 8-byte numbers, 32 bytes
    // in all.
    data += std::string(6, '\0');
    data += '\x04';  // offset size
    data += '\x04';  // reference size
    put(offsets.size(), 8);
    put(0, 8);  // the top object
    put(table, 8);
    return data;
}

// libplist's binary reader, its tree release and our conversion recurse once per level: deep
// documents are refused before they reach it, however they are written.
TEST(Plist, NestingBeyondTheLimitIsRefusedInXmlAndBinary) {
    struct Case {
        const char* what;
        std::string data;
        bool parses;
    };
    // The boundary cases follow the constant. The fixed count of 200 levels further down exceeds
    // the limit only while the limit is below 200.
    const size_t limit = kPlistMaxNesting;
    const Case cases[] = {
        {"xml at the limit", nestedXmlArrays(limit), true},
        {"xml one deeper", nestedXmlArrays(limit + 1), false},
        {"xml 100000 deep", nestedXmlArrays(100000), false},
        {"dictionaries one deeper", document([&] {
             std::string body;
             for (size_t i = 0; i <= limit; ++i) body += "<dict><key>k</key>";
             // Gives the innermost key its value, so the document is well formed and only its
             // depth is left to refuse.
             body += "<dict/>";
             for (size_t i = 0; i <= limit; ++i) body += "</dict>";
             return body;
         }()),
         false},
        // Closing tags that a reader does not take as closing must not hide the nesting.
        {"closing tags inside attribute values", document([] {
             std::string body;
             // A scan that took the quoted tag as a closing one would go up and down once per
             // element and never see more than one level, while the real depth reaches 200.
             for (int i = 0; i < 200; ++i) body += "<array a=\"</array>\">";
             for (int i = 0; i < 200; ++i) body += "</array>";
             return body;
         }()),
         false},
        {"siblings do not add up",
         document("<array>" +
                  [] {
                      std::string items;
                      // Adds 1500 elements in total, yet the depth never passes three: the outer
                      // array, an inner one and its dictionary.
                      for (int i = 0; i < 500; ++i) items += "<array><dict/></array><array/>";
                      return items;
                  }() +
                  "</array>"),
         true},
        {"binary at the limit", nestedBinaryArrays(limit), true},
        {"binary one deeper", nestedBinaryArrays(limit + 1), false},
        {"binary 100000 deep", nestedBinaryArrays(100000), false},
        // 2^40 arrays once each shared one is copied where it is referenced.
        {"binary sharing one object twice per level", nestedBinaryArrays(41, 2), false},
        {"binary containing itself", nestedBinaryArrays(3, 1, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        std::optional<PlistValue> value =
            parsePlist(std::string_view(c.data), PlistRoot::Any, &why);
        EXPECT_EQ(value.has_value(), c.parses) << why;
        if (!c.parses) {
            EXPECT_NE(why, "");
        }
    }
}

TEST(Plist, RequiredRootKindIsEnforced) {
    std::string array = document("<array><integer>1</integer></array>");
    std::string why;
    EXPECT_FALSE(parsePlist(std::string_view(array), PlistRoot::Dictionary, &why));
    // The document is well formed, so the reason has to name the root and not a syntax error.
    EXPECT_NE(why.find("root"), std::string::npos);
    EXPECT_TRUE(parsePlist(std::string_view(array), PlistRoot::Array));
    EXPECT_FALSE(parsePlist(std::string_view(document("<string>x</string>")), PlistRoot::Array));
    EXPECT_TRUE(parsePlist(std::string_view(document("<string>x</string>")), PlistRoot::Any));
}

// Gives each test a cleared log and a shared FileUtils that searches only the test's own
// directory. The exact counts of warnings and missing files below depend on nothing being left
// from an earlier test.
class PlistFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        FileUtils::reset();
        FileUtils::shared().setSearchPaths({dir.str()});
    }
    void TearDown() override { FileUtils::reset(); }

    TempDir dir;
};

TEST_F(PlistFileTest, LoadsContentFromTheSearchPathAndReportsMissingOrCorruptFiles) {
    dir.write("Strings.plist",
              document("<dict><key>t</key><array><string>hi</string></array></dict>"));
    // The dictionary is never closed, although document() still adds the closing plist tag.
    dir.write("Broken.plist", document("<dict><key>t</key>"));

    std::optional<PlistValue> strings = loadPlist("Strings.plist", PlistRoot::Dictionary);
    ASSERT_TRUE(strings);
    EXPECT_EQ((*strings)["t"].at(0).asString(), "hi");

    EXPECT_FALSE(loadPlist("Absent.plist"));
    // The whole list is compared, so the file that was found must not appear in it.
    EXPECT_EQ(FileUtils::shared().missingFiles(), std::vector<std::string>{"Absent.plist"});
    EXPECT_EQ(warningsContaining("missing plist \"Absent.plist\""), 1);

    EXPECT_FALSE(loadPlist("Broken.plist"));
    EXPECT_EQ(warningsContaining("unreadable plist \"Broken.plist\""), 1);

    // This function takes the path of the file itself, where loadPlist takes a name to look up.
    EXPECT_FALSE(parsePlistFile(dir / "nowhere.plist"));
    EXPECT_TRUE(parsePlistFile(dir / "Strings.plist", PlistRoot::Dictionary));
}

}  // namespace
}  // namespace engine
