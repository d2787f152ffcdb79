/*
 * Picks one language's text of a message and sets the detail into its first "{}"; the short
 * errorLine reads the run's language from a global at each call.
 */
#include "core/bilingual.h"

#include "core/cp936.h"

namespace tolvandrick {
namespace {

Language gRunLanguage = Language::kEnglish;

// Character by character: the second byte of a Chinese character may be a "{".
std::size_t holeIn(std::string_view text) {
    // "{" is 0x7B, a valid trail byte, so a walk by single bytes could take half a character and a
    // "}" after it for the hole.
    for (std::size_t i = 0; i + 1 < text.size(); i += cp936::characterLength(text, i)) {
        if (text[i] == '{' && text[i + 1] == '}') return i;
    }
    return std::string_view::npos;
}

}  // namespace

void setRunLanguage(Language language) {
    gRunLanguage = language;
}

Language runLanguage() {
    return gRunLanguage;
}

std::string inLanguage(const Bilingual& message, Language language, std::string_view detail) {
    const std::string_view text =
        language == Language::kChinese ? message.chinese : message.english;
    const std::size_t hole = holeIn(text);
    // A text without a hole drops the detail.
    if (hole == std::string_view::npos) return std::string(text);
    // The search is over before the detail goes in, so a "{}" within the detail stays as it is.
    return std::string(text.substr(0, hole)) + std::string(detail) +
           std::string(text.substr(hole + 2));
}

std::string errorLine(const Bilingual& message, std::string_view detail) {
    return errorLine(message, gRunLanguage, detail);
}

std::string errorLine(const Bilingual& message, Language language, std::string_view detail) {
    return "tolvandrick: " + inLanguage(message, language, detail) + "\n";
}

}  // namespace tolvandrick
