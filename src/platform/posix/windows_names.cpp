#include "platform/posix/windows_names.h"

namespace tolvandrick::winnames {

std::string toHostPath(std::string_view windowsName) { return std::string(windowsName); }

}  // namespace tolvandrick::winnames
