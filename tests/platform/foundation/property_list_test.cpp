#include "glyphwright/platform/property_list.hpp"

#include <gtest/gtest.h>

#include <string>

#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/value_transformer.hpp"

namespace gw::platform {
namespace {

TEST(PropertyList, ReadsTheValueKindsAndSkipsNestedContainers) {
    const auto dictionary = parsePropertyList(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "<!-- comment -->\n"
        "<key>CFBundleIdentifier</key><string>org.example.Bundle</string>\n"
        "<key>Text</key><string>a &lt;b&gt; &amp; &#233; &#x263A;</string>\n"
        "<key>Empty</key><string/>\n"
        "<key>Yes</key><true/><key>No</key><false/>\n"
        "<key>Int</key><integer> -42 </integer><key>Real</key><real>0.25</real>\n"
        "<key>Types</key><array><dict><key>x</key><string>y</string></dict><string>z</string></array>\n"
        "</dict></plist>\n");
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->at("CFBundleIdentifier").toString(), "org.example.Bundle");
    EXPECT_EQ(dictionary->at("Text").toString(), "a <b> & \xC3\xA9 \xE2\x98\xBA");
    EXPECT_EQ(dictionary->at("Empty").toString("x"), "");
    EXPECT_TRUE(dictionary->at("Yes").toBool());
    EXPECT_FALSE(dictionary->at("No").toBool(true));
    EXPECT_EQ(dictionary->at("Int").toInt64(), -42);
    EXPECT_EQ(dictionary->at("Real").toDouble(), 0.25);
    EXPECT_TRUE(dictionary->at("Types").isNone());
}

TEST(PropertyList, RefusesMalformedDocuments) {
    const char* documents[] = {
        "",
        "<plist><dict><key>a</key><string>b</string></dict>",            // unclosed plist
        "<plist><dict><key>a</key></dict></plist>",                       // key without value
        "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",  // bad number
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist><dict><key>a</key><string>&#0;</string></dict></plist>",
        "<plist><dict><key>a</key><string>&#xD800;</string></dict></plist>",
        "<plist><array></array></plist>",                                 // not a dictionary
        "<plist><dict><key>a</key><blob/></dict></plist>",                // unknown element
        "<plist><dict></dict></plist> trailing",
    };
    for (const char* document : documents) EXPECT_FALSE(parsePropertyList(document)) << document;
}

TEST(PropertyList, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    EXPECT_FALSE(parsePropertyList(deep));
}

TEST(PropertyList, WritesWhatItReads) {
    const Dictionary original{{"B", Value(true)}, {"I", Value(std::int64_t{-7})}, {"R", Value(0.1)},
                              {"S", Value("x < y & z")}, {"C", Value(Color{1, 0.5, 0, 1})}};
    const auto back = parsePropertyList(writePropertyList(original));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("B"), Value(true));
    EXPECT_EQ(back->at("I"), Value(std::int64_t{-7}));
    EXPECT_EQ(back->at("R"), Value(0.1));
    EXPECT_EQ(back->at("S"), Value("x < y & z"));
    EXPECT_EQ(back->at("C"), Value("1 0.5 0 1"));
}

TEST(ColorText, ReadsOnlyFourNumbersFromZeroToOne) {
    EXPECT_EQ(colorFromText("1 0.5 0 1"), (Color{1, 0.5, 0, 1}));
    EXPECT_EQ(colorFromText("  0 0 0 0  "), (Color{0, 0, 0, 0}));
    for (const char* bad : {"", "1 0 0", "1 0 0 1 1", "1 0 0 2", "-0.5 0 0 1", "nan 0 0 1", "1,0,0,1", "red"})
        EXPECT_FALSE(colorFromText(bad)) << bad;
}

TEST(ValueTransformers, BuiltInAndRegistered) {
    auto negate = ValueTransformer::valueTransformerForName("NSNegateBoolean");
    ASSERT_TRUE(negate);
    EXPECT_EQ(negate->transformedValue(true), Value(false));
    EXPECT_EQ(negate->transformedValue({}), Value(true));
    auto unarchive = ValueTransformer::valueTransformerForName("NSUnarchiveFromData");
    ASSERT_TRUE(unarchive);
    EXPECT_EQ(unarchive->transformedValue("0 0 1 1"), Value(Color{0, 0, 1, 1}));
    EXPECT_TRUE(unarchive->transformedValue("garbage").isNone());
    EXPECT_EQ(unarchive->reverseTransformedValue(Color{0, 0, 1, 1}), Value("0 0 1 1"));
    EXPECT_FALSE(ValueTransformer::valueTransformerForName("NoSuchTransformer"));

    class Doubler : public ValueTransformer {
    public:
        Value transformedValue(const Value& v) const override { return v.toDouble() * 2; }
        const char* transformedValueClass() const override { return "NSNumber"; }
    };
    ValueTransformer::setValueTransformer(std::make_shared<Doubler>(), "Doubler");
    EXPECT_EQ(ValueTransformer::valueTransformerForName("Doubler")->transformedValue(2), Value(4.0));
    ValueTransformer::setValueTransformer(nullptr, "Doubler");
    EXPECT_FALSE(ValueTransformer::valueTransformerForName("Doubler"));
}

}  // namespace
}  // namespace gw::platform
