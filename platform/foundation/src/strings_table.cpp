/*
 * Reads localization tables made of lines like key = "text", finds one in a resources folder by
 * language, and keeps one table for the whole process. parse splits the text into lines, skips
 * blank lines and '#' comment lines, and passes every other line to parseLine. When a key appears
 * twice, the later value wins. localizedStringsTable loads the table lazily, at most once, from
 * the bundle that holds this code; it tries the languages from preferredLanguages and then "en".
 * setLocalizedStringsTable replaces that table and stops the lazy load. LocalizedString returns
 * the key itself when no text is found.
 */
#include "glyphwright/platform/strings_table.hpp"

#include <algorithm>
#include <cstdlib>

#include "glyphwright/platform/bundle.hpp"
#include "glyphwright/platform/file_contents.hpp"

namespace gw::platform {

namespace {

// Size cap passed to readFileContents: 4 << 20 is 4,194,304 bytes.
constexpr std::uintmax_t kMaxTableBytes = 4u << 20;

// Newline is not included because parse has already split on '\n'; '\r' lets CRLF files parse.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Parses one non-comment line into key and text.
bool parseLine(std::string_view line, std::string& key, std::string& text) {
    // Example: the line   greeting = "Hi\n"   gives key "greeting" and text "Hi" followed by a
    // newline character.
    std::size_t pos = 0;
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    const std::size_t keyStart = pos;
    while (pos < line.size() && !isSpace(line[pos]) && line[pos] != '=') ++pos;
    // A line that starts with '=' has an empty key and is rejected.
    if (pos == keyStart) return false;
    key = std::string(line.substr(keyStart, pos - keyStart));
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    // After the key and optional spaces, the next character must be '='; in a b = "x" the 'b'
    // lands here, so the line fails.
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    text.clear();
    // Reads up to the closing quote; if the line ends first, the string is unterminated and the
    // line fails.
    while (true) {
        if (pos >= line.size()) return false;
        const char c = line[pos++];
        if (c == '"') break;
        if (c != '\\') {
            text.push_back(c);
            continue;
        }
        if (pos >= line.size()) return false;
        const char escaped = line[pos++];
        switch (escaped) {
            case 'n':
                text.push_back('\n');
                break;
            case 't':
                text.push_back('\t');
                break;
            case '"':
                text.push_back('"');
                break;
            case '\\':
                text.push_back('\\');
                break;
            // An unknown escape such as \x rejects the whole line instead of being kept as
            // written.
            default:
                return false;
        }
    }
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    // Only whitespace may follow the closing quote; any other trailing text rejects the line.
    return pos == line.size();
}

}  // namespace

// Line numbers start at 1. badLines may be null; if given, it receives the numbers of lines that
// are neither blank nor comments and that parseLine rejects.
StringsTable StringsTable::parse(std::string_view text, std::vector<int>* badLines) {
    StringsTable table;
    int lineNumber = 0;
    std::size_t start = 0;
    // Using <= means the segment after the last newline is also handled; "a\n" yields "a" and then
    // an empty line. After that, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        std::size_t first = 0;
        while (first < line.size() && isSpace(line[first])) ++first;
        // Blank lines and lines whose first non-space character is '#' are skipped and never
        // reported as bad.
        if (first < line.size() && line[first] != '#') {
            std::string key, value;
            if (parseLine(line, key, value)) table.texts_.insert_or_assign(std::move(key), std::move(value));
            else if (badLines) badLines->push_back(lineNumber);
        }
        start = end + 1;
    }
    return table;
}

std::optional<StringsTable> StringsTable::loadFile(const std::filesystem::path& path) {
    auto content = readFileContents(path, kMaxTableBytes);
    // An unreadable or oversized file gives nullopt; any file that is read gives a table, even one
    // that is empty or has only bad lines.
    if (!content) return std::nullopt;
    return parse(*content);
}

std::optional<StringsTable> StringsTable::loadFromResources(const std::filesystem::path& resources,
                                                            const std::vector<std::string>& languages) {
    // "en" is appended as the final fallback, even if the list already holds it.
    std::vector<std::string> candidates = languages;
    candidates.push_back("en");
    for (const auto& language : candidates) {
        // Names that are empty or contain '/' or ".." are skipped, so the path stays one folder
        // below resources.
        if (language.empty() || language.find('/') != std::string::npos || language.find("..") != std::string::npos)
            continue;
        // The first file that loads wins, even if it holds no entries.
        if (auto table = loadFile(resources / (language + ".lproj") / "Localizable.strings")) return table;
    }
    return std::nullopt;
}

std::optional<std::string> StringsTable::lookup(std::string_view key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

// Order: each entry of the colon-separated LANGUAGE list, then the value of the first non-empty
// variable among LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    auto add = [&](std::string_view locale) {
        // Drops the encoding and modifier: "de_AT.UTF-8@euro" becomes "de_AT".
        const std::size_t cut = locale.find_first_of(".@");
        std::string name(locale.substr(0, cut));
        if (name.empty() || name == "C" || name == "POSIX") return;
        // Adds the full name and then its part before '_': "de_AT" adds "de_AT" and "de". A name
        // with no '_' is added once, since duplicates are skipped.
        for (const std::string& candidate : {name, name.substr(0, name.find('_'))})
            if (std::find(languages.begin(), languages.end(), candidate) == languages.end())
                languages.push_back(candidate);
    };
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // Only the first variable that is set and non-empty is used.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            add(value);
            break;
        }
    }
    return languages;
}

namespace {

struct TableState {
    std::shared_ptr<const StringsTable> table;
    // True once a load has been tried or a table has been set, so a failed load is not repeated.
    bool looked = false;
};

TableState& tableState() {
    static TableState state;
    return state;
}

}  // namespace

// Marking looked means the bundle table will not later replace this one; a null table turns
// lookups off, so every key comes back unchanged.
void setLocalizedStringsTable(std::shared_ptr<const StringsTable> table) {
    auto& state = tableState();
    state.table = std::move(table);
    state.looked = true;
}

std::shared_ptr<const StringsTable> localizedStringsTable() {
    auto& state = tableState();
    if (!state.looked) {
        // Set before loading, so a failed load is not retried on the next call.
        state.looked = true;
        // The address of this function identifies the bundle that contains this code.
        if (auto bundle = Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&localizedStringsTable)))
            if (auto table = StringsTable::loadFromResources(bundle->resourcePath(), preferredLanguages()))
                state.table = std::make_shared<const StringsTable>(std::move(*table));
    }
    return state.table;
}

std::string LocalizedString(std::string_view key) {
    if (auto table = localizedStringsTable())
        if (auto text = table->lookup(key)) return *text;
    // With no table or no entry, the key itself is returned.
    return std::string(key);
}

}  // namespace gw::platform
