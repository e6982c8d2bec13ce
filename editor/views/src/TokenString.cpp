#include "glyphwright/editor/views/TokenString.hpp"

namespace gw::editor {

bool replaceToken(QString& text, const QString& token, const QString& replacement) {
    // An empty token would match at the start and insert the replacement.
    if (token.isEmpty()) return false;
    const qsizetype at = text.indexOf(token, 0, Qt::CaseSensitive);
    if (at < 0) return false;
    text.replace(at, token.size(), replacement);
    return true;
}

bool replaceToken(std::string& text, std::string_view token, std::string_view replacement) {
    if (token.empty()) return false;
    const std::size_t at = text.find(token);
    if (at == std::string::npos) return false;
    text.replace(at, token.size(), replacement);
    return true;
}

}  // namespace gw::editor
