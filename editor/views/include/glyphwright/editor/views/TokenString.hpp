#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace gw::editor {

// Replaces the first occurrence of `token` (a literal, case-sensitive match)
// by `replacement`. An absent or empty token leaves the text unchanged; a token
// that occurs twice needs two calls. Returns whether a replacement was made.
bool replaceToken(QString& text, const QString& token, const QString& replacement);
bool replaceToken(std::string& text, std::string_view token, std::string_view replacement);

}  // namespace gw::editor
