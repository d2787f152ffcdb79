#include "platform/win32/cp936_joiner.h"

#include <cstdint>

#include "core/cp936.h"

namespace tolvandrick {
namespace {

bool isLead(char c) {
    return cp936::isLeadByte(static_cast<std::uint8_t>(c));
}

bool isTrail(char c) {
    auto b = static_cast<std::uint8_t>(c);
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// True when the last byte of the text is a lead byte whose second byte has not come yet.
bool endsInLoneLead(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (isLead(text[i])) {
            if (i + 1 == text.size()) return true;
            i += isTrail(text[i + 1]) ? 2u : 1u;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> Cp936Joiner::feed(std::string_view bytes) {
    std::vector<std::string> pieces;
    if (bytes.empty()) return pieces;
    std::string text;
    if (held_) {
        if (isTrail(bytes.front())) {
            text.push_back(*held_);
        } else {
            pieces.emplace_back(1, *held_);
        }
        held_.reset();
    }
    text.append(bytes);
    if (endsInLoneLead(text)) {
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
