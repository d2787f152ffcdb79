#pragma once
// The Windows host's own texts, as CP936 bytes.

#include <string_view>

namespace tolvandrick::text {

extern const std::string_view kNeedsConsole;
extern const std::string_view kPressKeyToClose;

}  // namespace tolvandrick::text
