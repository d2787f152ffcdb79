/*
 * Joins CP936 characters split across writes, carrying at most one byte between calls.
 */
#include "platform/win32/cp936_joiner.h"

#include <cstdint>

#include "core/cp936.h"

namespace tolvandrick {
namespace {

bool isTrail(char c) {
    return cp936::isTrailByte(static_cast<std::uint8_t>(c));
}

}  // namespace

std::vector<std::string> Cp936Joiner::feed(std::string_view bytes) {
    std::vector<std::string> pieces;
    if (bytes.empty()) return pieces;
    std::string text;
    if (held_) {
        // 0xD6 and then 0xD0 leave as one piece; 0xD6 and then a line feed leave as two.
        if (isTrail(bytes.front())) {
            text.push_back(*held_);
        } else {
            pieces.emplace_back(1, *held_);
        }
        held_.reset();
    }
    text.append(bytes);
    // Checked after joining, so that the second byte of a completed character is not taken for a
    // new lead.
    if (cp936::endsInLoneLead(text)) {
        held_ = text.back();
        text.pop_back();
    }
    if (!text.empty()) pieces.push_back(std::move(text));
    return pieces;
}

std::optional<std::string> Cp936Joiner::release() {
    if (!held_) return std::nullopt;
    std::string lone(1, *held_);
    held_.reset();
    return lone;
}

}  // namespace tolvandrick
