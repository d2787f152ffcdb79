#pragma once
// Lists of lines: expected command lists put together, and files taken apart.

#include <string>
#include <vector>

namespace tolvandrick::testing {

// The lines of a, then those of b.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b);

// The lines of text written with CR LF line ends, without them; text after the last line end
// fails the test.
std::vector<std::string> crLfLines(const std::string& text);

}  // namespace tolvandrick::testing
