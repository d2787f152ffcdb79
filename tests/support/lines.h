#pragma once
// Lists of lines: expected command lists put together, and files taken apart.

#include <string>
#include <vector>

#include "support/readable.h"

namespace tolvandrick::testing {

// The lines of a, then those of b.
Cp936Lines joined(Cp936Lines a, const Cp936Lines& b);

// The lines of text written with CR LF line ends, without them; text after the last line end
// fails the test.
Cp936Lines crLfLines(const std::string& text);

}  // namespace tolvandrick::testing
