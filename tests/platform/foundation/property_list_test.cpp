/*
 * Checks the XML property list reader and writer, the atomic writing of a settings file, the
 * parsing of colour text, and the value transformer registry. The reader returns a dictionary of
 * plain values, or nothing for a malformed document. Values written and read back must compare
 * equal, except colours, which come back as their text. Settings files are checked against a
 * temporary folder laid out for each case.
 */
#include "glyphwright/platform/property_list.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/value_transformer.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform {
namespace {

// The reader skips the XML declaration, the DOCTYPE and comments. It decodes named entities, and
// it turns decimal and hex character references into UTF-8. It trims spaces around an integer. A
// nested array or dictionary is kept only as an empty value.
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
    // The fallback "x" is not used, because an empty string element is still a string value.
    EXPECT_EQ(dictionary->at("Empty").toString("x"), "");
    EXPECT_TRUE(dictionary->at("Yes").toBool());
    // The default true is ignored, since the false element gives a real boolean.
    EXPECT_FALSE(dictionary->at("No").toBool(true));
    EXPECT_EQ(dictionary->at("Int").toInt64(), -42);
    EXPECT_EQ(dictionary->at("Real").toDouble(), 0.25);
    EXPECT_TRUE(dictionary->at("Types").isNone());
}

// Each document is refused: one is empty, one is unclosed, one has a key without a value, one has
// an integer with trailing text, and one has an integer of 20 digits that does not fit in 64 bits.
// Also refused are an unknown entity, character zero, a surrogate code point, a root that is not a
// dictionary, an unknown element and text after the plist end.
TEST(PropertyList, RefusesMalformedDocuments) {
    const char* documents[] = {
        "",
        "<plist><dict><key>a</key><string>b</string></dict>",             // unclosed plist
        "<plist><dict><key>a</key></dict></plist>",                       // key without value
        "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",  // bad number
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist><dict><key>a</key><string>&#0;</string></dict></plist>",
        "<plist><dict><key>a</key><string>&#xD800;</string></dict></plist>",
        "<plist><array></array></plist>",                   // not a dictionary
        "<plist><dict><key>a</key><blob/></dict></plist>",  // unknown element
        "<plist><dict></dict></plist> trailing",
    };
    for (const char* document : documents) EXPECT_FALSE(parsePropertyList(document)) << document;
}

// One hundred thousand open arrays must be refused without a stack overflow.
TEST(PropertyList, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    EXPECT_FALSE(parsePropertyList(deep));
}

// Writing and then reading must give equal values. So 0.1 must be written with enough digits to
// read back exactly. The colour is written as text and comes back as a string, not as a Color.
TEST(PropertyList, WritesWhatItReads) {
    const Dictionary original{{"B", Value(true)},
                              {"I", Value(std::int64_t{-7})},
                              {"R", Value(0.1)},
                              {"S", Value("x < y & z")},
                              {"C", Value(Color{1, 0.5, 0, 1})}};
    const auto back = parsePropertyList(writePropertyList(original));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("B"), Value(true));
    EXPECT_EQ(back->at("I"), Value(std::int64_t{-7}));
    EXPECT_EQ(back->at("R"), Value(0.1));
    EXPECT_EQ(back->at("S"), Value("x < y & z"));
    EXPECT_EQ(back->at("C"), Value("1 0.5 0 1"));
}

// The stored settings are replaced whole, in their place: a link to them is
// kept and the file keeps the permissions its owner gave it.
struct SettingsFileCase {
    const char* name;
    // Lays out the folder; returns the path written.
    std::function<std::filesystem::path(const gw::testing::TemporaryFolder&)> arrange;
    bool written;
    std::function<void(const gw::testing::TemporaryFolder&, const std::filesystem::path&)> check;
};

// Google Test prints a failing parameter by its name rather than by its bytes.
void PrintTo(const SettingsFileCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileWriteTest : public ::testing::TestWithParam<SettingsFileCase> {};

// The file is read back only when the write is expected to succeed. check runs in both cases.
TEST_P(SettingsFileWriteTest, ReplacesTheFileInItsPlace) {
    gw::testing::TemporaryFolder folder;
    const auto path = GetParam().arrange(folder);
    Dictionary settings;
    settings.insert_or_assign("IconSize", Value(std::int64_t{128}));
    EXPECT_EQ(writeFileAtomically(path, writePropertyList(settings)), GetParam().written);
    if (GetParam().written) {
        const auto read = readPropertyListFile(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->at("IconSize").toInt64(), 128);
    }
    GetParam().check(folder, path);
}

// Only the permission bits are kept. A path that cannot be stat'ed reports 0, which fails any mode
// check.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Each case sets up one kind of existing path: a file with mode 0644, a link to a file in another
// folder, missing parent folders, and a folder sitting where the file should go.
const SettingsFileCase kSettingsFileCases[] = {
    {"KeepsPermissions",
     [](const auto& f) {
         const auto path = f.write("settings.plist", "old");
         ::chmod(path.c_str(), 0644);
         return path;
     },
     true, [](const auto&, const auto& path) { EXPECT_EQ(ModeOf(path), 0644u); }},
    {"WritesThroughALink",
     [](const auto& f) {
         std::filesystem::create_directory(f / "dotfiles");
         f.write("dotfiles/settings.plist", "old");
         // The relative link target is resolved from the link's own folder,
         // dotfiles/settings.plist.
         std::filesystem::create_symlink("dotfiles/settings.plist", f / "settings.plist");
         return f / "settings.plist";
     },
     true,
     [](const auto& f, const auto& path) {
         // After the write, the path must still be a link, and the file it points to must now hold
         // a readable property list.
         EXPECT_TRUE(std::filesystem::is_symlink(path));
         EXPECT_TRUE(readPropertyListFile(f / "dotfiles/settings.plist"));
     }},
    {"MakesMissingFolders", [](const auto& f) { return f / "config" / "deeper" / "settings.plist"; }, true,
     [](const auto&, const auto&) {}},
    {"FolderInTheWayIsLeftAlone",
     [](const auto& f) {
         // A folder with contents sits at the file's path. The write must fail and leave the
         // folder's contents in place.
         std::filesystem::create_directories(f / "settings.plist" / "inside");
         return f / "settings.plist";
     },
     false, [](const auto&, const auto& path) { EXPECT_TRUE(std::filesystem::exists(path / "inside")); }},
};

// Each case is named after its name field, so the test names read such as
// Cases/SettingsFileWriteTest.KeepsPermissions/KeepsPermissions.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileWriteTest, ::testing::ValuesIn(kSettingsFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour text is exactly four numbers, each from 0 to 1, separated by spaces. Spaces around the
// numbers are allowed. Three or five numbers, a value of 2, a negative value, NaN, commas and
// names are refused.
TEST(ColorText, ReadsOnlyFourNumbersFromZeroToOne) {
    EXPECT_EQ(colorFromText("1 0.5 0 1"), (Color{1, 0.5, 0, 1}));
    EXPECT_EQ(colorFromText("  0 0 0 0  "), (Color{0, 0, 0, 0}));
    for (const char* bad : {"", "1 0 0", "1 0 0 1 1", "1 0 0 2", "-0.5 0 0 1", "nan 0 0 1", "1,0,0,1", "red"})
        EXPECT_FALSE(colorFromText(bad)) << bad;
}

// The negation transformer treats an empty value as false, so it returns true for it. The
// unarchive transformer turns colour text into a Color and back, and unreadable text gives no
// value.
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
    // The transformer is registered and removed through static calls on the class. Setting null
    // under its name at the end removes it, so it cannot be found afterwards.
    ValueTransformer::setValueTransformer(std::make_shared<Doubler>(), "Doubler");
    EXPECT_EQ(ValueTransformer::valueTransformerForName("Doubler")->transformedValue(2), Value(4.0));
    ValueTransformer::setValueTransformer(nullptr, "Doubler");
    EXPECT_FALSE(ValueTransformer::valueTransformerForName("Doubler"));
}

}  // namespace
}  // namespace gw::platform
