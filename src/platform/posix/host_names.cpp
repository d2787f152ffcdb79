#include "core/host_names.h"

namespace tolvandrick {

std::string hostFileName(std::string_view programName) { return std::string(programName); }

}  // namespace tolvandrick
