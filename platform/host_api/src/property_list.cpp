/*
 * Pulls string values out of XML property list text by plain text search, without an XML parser.
 * PropertyListString finds each <key>KEY</key> and accepts it only when a <string> element follows
 * after whitespace, then decodes the five XML entities in that value. PropertyListFileString reads
 * a size-capped file into memory and hands the text to it.
 */
#include "glyphwright/platform/host_api/property_list.hpp"

#include <fstream>

namespace gw::host_api {
namespace {

// Only space, tab, newline and carriage return are skipped, which covers the whitespace usually
// found between elements.
std::string_view skipWhitespace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  return text.substr(i);
}

// Any ampersand that starts none of the five named entities, a numeric character reference
// included, makes the whole value unreadable. For example, 'A &amp; B' decodes to 'A & B'.
std::optional<std::string> decodeEntities(std::string_view raw) {
  static constexpr struct {
    std::string_view entity;
    char character;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string decoded;
  decoded.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] != '&') {
      decoded.push_back(raw[i++]);
      continue;
    }
    bool known = false;
    for (const auto& e : kEntities) {
      if (raw.substr(i).starts_with(e.entity)) {
        decoded.push_back(e.character);
        i += e.entity.size();
        known = true;
        break;
      }
    }
    if (!known) return std::nullopt;
  }
  return decoded;
}

}  // namespace

std::optional<std::string> PropertyListString(std::string_view plistText, std::string_view key) {
  const std::string keyElement = "<key>" + std::string(key) + "</key>";
  // A key followed by something other than a string, such as <true/>, is passed over. The search
  // resumes one byte further on, so a later occurrence of the same key can still supply the value.
  for (std::size_t at = plistText.find(keyElement); at != std::string_view::npos;
       at = plistText.find(keyElement, at + 1)) {
    std::string_view rest = skipWhitespace(plistText.substr(at + keyElement.size()));
    constexpr std::string_view kOpen = "<string>";
    constexpr std::string_view kClose = "</string>";
    if (!rest.starts_with(kOpen)) continue;
    rest.remove_prefix(kOpen.size());
    const std::size_t end = rest.find(kClose);
    // An unterminated string ends the lookup with no value; later keys are not tried.
    if (end == std::string_view::npos) return std::nullopt;
    return decodeEntities(rest.substr(0, end));
  }
  return std::nullopt;
}

std::optional<std::string> PropertyListFileString(const std::filesystem::path& plistPath, std::string_view key) {
  std::error_code error;
  const auto size = std::filesystem::file_size(plistPath, error);
  // A missing file, a size that cannot be read, or a file over 1 MiB gives no value before
  // anything is read.
  if (error || size > kMaxPropertyListBytes) return std::nullopt;
  std::ifstream in(plistPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Trims the buffer to the bytes actually read, in case the file shrank between the size query
  // and the read.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return PropertyListString(text, key);
}

}  // namespace gw::host_api
