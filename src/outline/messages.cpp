#include "outline/messages.h"

#include <string>

#include "core/texts.h"

namespace tolvandrick::messages {

Str notFound(const Str& bareName) {
    return Str(text::kNotFoundStart) + bareName + text::kNotFoundEnd;
}

Str badLine(std::int64_t lineNumber, std::string_view detail) {
    return Str(text::kDepthJumpLine) + std::to_string(lineNumber) + detail;
}

}  // namespace tolvandrick::messages
