#pragma once
// Sizes in a dir listing: the digits in groups of three from the right, a comma between groups
// ("1,536"), as the classic listing writes them and the listing reader takes them.

#include <cstdint>
#include <string>

namespace tolvandrick {

inline std::string thousandsGrouped(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace tolvandrick
