/*
 * Filters text byte by byte for use in a command line; quoted and argument both build on literal,
 * so the dropping and doubling happen in one place.
 */
#include "outline/outside_text.h"

namespace tolvandrick::outside {

std::string unquoted(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '"' && c != '\n' && c != '\r') out += c;
    }
    return out;
}

std::string literal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '\n' || c == '\r') continue;
        // One extra percent sign goes in before the byte itself: "100%" becomes "100%%".
        if (c == '%') out += '%';
        out += c;
    }
    return out;
}

bool needsQuotes(std::string_view text) {
    return text.find_first_of(" \t,;=&|<>^") != std::string_view::npos;
}

std::string quoted(std::string_view text) {
    return '"' + literal(text) + '"';
}

std::string argument(std::string_view text) {
    return needsQuotes(text) ? quoted(text) : literal(text);
}

}  // namespace tolvandrick::outside
