/*
 * Reads and writes a small XML property list dialect whose top level is one dict. Reader is a
 * cursor over the text: document checks the plist and dict framing, and dictionaryBody reads key
 * and value pairs. element turns true, false, integer, real, string and date into Values. Data and
 * nested dicts or arrays are checked for form but come back as empty Values. Any malformed or
 * unknown element fails the whole parse. writePropertyList emits booleans, integers, finite reals,
 * strings and colors as text, and drops every other kind.
 */
#include "glyphwright/platform/property_list.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>

#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/file_contents.hpp"
#include "glyphwright/platform/file_replace.hpp"

namespace gw::platform {

namespace {

// Bounds the recursion through element, dictionaryBody and arrayBody; values of the top dict start
// at depth 1.
constexpr int kMaxNesting = 64;
// 16 << 20 is 16 MiB, the largest file readPropertyListFile will read.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<Dictionary> document() {
        skipMisc();
        std::string name;
        bool selfClosing = false;
        // A self-closing plist holds no dict and is refused; a self-closing dict is read as empty.
        if (!openTag(name, selfClosing) || name != "plist" || selfClosing) return std::nullopt;
        skipMisc();
        if (!openTag(name, selfClosing) || name != "dict") return std::nullopt;
        Dictionary result;
        if (!selfClosing && !dictionaryBody(result, 1)) return std::nullopt;
        skipMisc();
        if (!closeTag("plist")) return std::nullopt;
        skipMisc();
        // Anything after the closing plist tag other than whitespace, comments or declarations
        // fails the parse.
        if (pos_ != text_.size()) return std::nullopt;
        return result;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;

    // substr clamps at the end, so a prefix longer than the text left simply compares unequal.
    bool startsWith(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // Whitespace, the XML declaration, the document type and comments.
    void skipMisc() {
        while (true) {
            skipSpace();
            std::string_view end;
            // "<!--" is tested before "<!" so a comment is skipped to its "-->", not to its first
            // '>'. An unterminated construct jumps to the end, where the later tag checks fail.
            if (startsWith("<?")) end = "?>";
            else if (startsWith("<!--")) end = "-->";
            else if (startsWith("<!")) end = ">";
            else return;
            const std::size_t found = text_.find(end, pos_ + 2);
            pos_ = found == std::string_view::npos ? text_.size() : found + end.size();
        }
    }

    bool openTag(std::string& name, bool& selfClosing) {
        // Attributes are ignored, and the name runs up to the first whitespace. So <plist
        // version="1.0"> gives "plist", and <true/> gives "true" with selfClosing set.
        if (!startsWith("<") || startsWith("</")) return false;
        const std::size_t close = text_.find('>', pos_);
        if (close == std::string_view::npos) return false;
        std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
        selfClosing = !inside.empty() && inside.back() == '/';
        if (selfClosing) inside.remove_suffix(1);
        const std::size_t nameEnd = inside.find_first_of(" \t\r\n");
        name = std::string(inside.substr(0, nameEnd));
        pos_ = close + 1;
        return !name.empty();
    }

    // Whitespace is allowed before "</" and before '>', but not between "</" and the name.
    bool closeTag(std::string_view name) {
        skipSpace();
        if (!startsWith("</")) return false;
        pos_ += 2;
        if (text_.substr(pos_, name.size()) != name) return false;
        pos_ += name.size();
        skipSpace();
        if (!startsWith(">")) return false;
        ++pos_;
        return true;
    }

    // Character data up to the next tag, with entities decoded.
    std::optional<std::string> characterData() {
        // Text with no tag after it fails, since every caller expects a closing tag next.
        const std::size_t end = text_.find('<', pos_);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view raw = text_.substr(pos_, end - pos_);
        pos_ = end;
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out.push_back(raw[i]);
                continue;
            }
            const std::size_t semicolon = raw.find(';', i);
            // Only the five named entities and numeric references are accepted; anything more than
            // 12 characters from '&' to ';' is refused unread.
            if (semicolon == std::string_view::npos || semicolon - i > 12) return std::nullopt;
            const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
            if (entity == "lt") out.push_back('<');
            else if (entity == "gt") out.push_back('>');
            else if (entity == "amp") out.push_back('&');
            else if (entity == "quot") out.push_back('"');
            else if (entity == "apos") out.push_back('\'');
            else if (!entity.empty() && entity[0] == '#') {
                const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
                const std::string_view digits = entity.substr(hex ? 2 : 1);
                std::uint32_t code = 0;
                auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                // Zero, surrogates and values past 0x10FFFF are refused, so appendUtf8 only sees
                // encodable code points; "&#x;" fails because from_chars finds no digits.
                if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || code == 0 ||
                    code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    return std::nullopt;
                appendUtf8(out, code);
            } else {
                return std::nullopt;
            }
            // The loop increment then steps past the ';'.
            i = semicolon;
        }
        return out;
    }

    // Example: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    static void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    std::optional<std::string> textElement(std::string_view name) {
        auto text = characterData();
        // A child tag ends the character data early, and closeTag then fails on it.
        if (!text || !closeTag(name)) return std::nullopt;
        return text;
    }

    bool dictionaryBody(Dictionary& into, int depth) {
        while (true) {
            skipMisc();
            if (startsWith("</")) return closeTag("dict");
            std::string name;
            bool selfClosing = false;
            if (!openTag(name, selfClosing) || name != "key") return false;
            std::string key;
            if (!selfClosing) {
                auto text = textElement("key");
                if (!text) return false;
                key = std::move(*text);
            }
            skipMisc();
            auto value = element(depth);
            if (!value) return false;
            // A repeated key keeps the later value, and nested containers are stored as empty
            // Values.
            into.insert_or_assign(std::move(key), std::move(*value));
        }
    }

    bool arrayBody(int depth) {
        while (true) {
            skipMisc();
            if (startsWith("</")) return closeTag("array");
            if (!element(depth)) return false;
        }
    }

    // One value element; nested containers are checked and read as none.
    std::optional<Value> element(int depth) {
        if (depth > kMaxNesting) return std::nullopt;
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing)) return std::nullopt;
        if (name == "true" || name == "false") {
            if (!selfClosing && !closeTag(name)) return std::nullopt;
            // Both <true/> and <true></true> are accepted.
            return Value(name == "true");
        }
        if (name == "dict") {
            Dictionary ignored;
            if (!selfClosing && !dictionaryBody(ignored, depth + 1)) return std::nullopt;
            return Value();
        }
        if (name == "array") {
            if (!selfClosing && !arrayBody(depth + 1)) return std::nullopt;
            return Value();
        }
        std::string text;
        if (!selfClosing) {
            auto content = textElement(name);
            if (!content) return std::nullopt;
            text = std::move(*content);
        }
        // String and date text is kept untrimmed; a self-closing string gives an empty string.
        if (name == "string" || name == "date") return Value(std::move(text));
        if (name == "data") return Value();
        const auto trimmed = trim(text);
        if (name == "integer") {
            std::int64_t number = 0;
            const char* begin = trimmed.data();
            // from_chars takes no '+', so one is skipped: " +42 " trims to "+42" and reads 42.
            // Empty text or a value outside 64 bits fails.
            if (!trimmed.empty() && *begin == '+') ++begin;
            auto result = std::from_chars(begin, trimmed.data() + trimmed.size(), number);
            if (result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size()) return std::nullopt;
            return Value(number);
        }
        if (name == "real") {
            double number = 0;
            // from_chars also accepts forms such as "inf" and "nan", so a real read here need not
            // be finite.
            auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
            if (result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size()) return std::nullopt;
            return Value(number);
        }
        // Any other element name fails the whole parse.
        return std::nullopt;
    }

    static std::string_view trim(std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return s;
    }
};

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        // Only &, < and > are escaped; quotes need no escaping inside element text.
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out.push_back(c);
    }
}

}  // namespace

std::optional<Dictionary> parsePropertyList(std::string_view xml) { return Reader(xml).document(); }

std::optional<Dictionary> readPropertyListFile(const std::filesystem::path& path) {
    auto content = readFileContents(path, kMaxFileBytes);
    // An empty result from readFileContents gives nullopt without parsing.
    if (!content) return std::nullopt;
    return parsePropertyList(*content);
}

std::string writePropertyList(const Dictionary& dictionary) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : dictionary) {
        std::string element;
        if (value.isBool()) {
            element = value.toBool() ? "<true/>" : "<false/>";
        } else if (value.isInteger()) {
            element = "<integer>" + std::to_string(value.toInt64()) + "</integer>";
        } else if (value.isReal()) {
            const double number = value.toDouble();
            if (!std::isfinite(number)) continue;
            char buffer[64];
            // to_chars without a format gives the shortest text that reads back as the same
            // double.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
            element = "<real>" + std::string(buffer, result.ptr) + "</real>";
        } else if (value.isString() || value.isColor()) {
            element = "<string>";
            // Colors are written as text in a string element, so they read back as strings, not
            // colors.
            appendEscaped(element, value.isColor() ? colorToText(*value.toColor()) : value.toString());
            element += "</string>";
        } else {
            // Entries of any other kind, empty Values included, are left out of the file.
            continue;
        }
        out += "\t<key>";
        appendEscaped(out, key);
        out += "</key>\n\t" + element + "\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    // The error_code overload does not throw; a folder that cannot be made shows up as a failed
    // replace.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    const std::span<const std::uint8_t> contents(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Returns true only when replaceFileContents returns something that converts to false.
    return !replaceFileContents(path, contents);
}

}  // namespace gw::platform
