#pragma once
// The messages of the outline flows that are put together from pieces.

#include <cstdint>
#include <string_view>

#include "core/short_string.h"

namespace tolvandrick::messages {

// The farewell message when the copy of the code file is not in the working directory.
Str notFound(const Str& bareName);

// Names the line of the code file (counted from 1, empty lines included) at which the build
// stops, and what is wrong with it.
Str badLine(std::int64_t lineNumber, std::string_view detail);

}  // namespace tolvandrick::messages
