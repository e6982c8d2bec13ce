#pragma once
// The strings table of a bundle: user texts by key, one file per language,
// "<Resources>/<language>.lproj/Localizable.strings". Each line of such a
// file is empty, a comment starting with "#", or
//     Key = "Text, with \" \\ \n \t escapes"
// The text is UTF-8; it is a format for the typed formatter when the caller
// fills arguments into it.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw::platform {

class StringsTable {
public:
    // Malformed lines are left out; their numbers (from 1) go to badLines.
    static StringsTable parse(std::string_view text, std::vector<int>* badLines = nullptr);
    static std::optional<StringsTable> loadFile(const std::filesystem::path& path);
    // The first language of `languages` that has a table; English last of all.
    static std::optional<StringsTable> loadFromResources(const std::filesystem::path& resources,
                                                         const std::vector<std::string>& languages);

    std::optional<std::string> lookup(std::string_view key) const;
    std::size_t size() const { return texts_.size(); }

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

// Languages the user prefers, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG:
// "de_DE.UTF-8" gives "de_DE" and then "de".
std::vector<std::string> preferredLanguages();

// The table LocalizedString reads. Until one is set, the table of the bundle
// that holds this code is loaded on first use (none outside a bundle).
void setLocalizedStringsTable(std::shared_ptr<const StringsTable> table);
std::shared_ptr<const StringsTable> localizedStringsTable();

// The text of key in the strings table, or the key itself when it has none.
std::string LocalizedString(std::string_view key);

}  // namespace gw::platform
