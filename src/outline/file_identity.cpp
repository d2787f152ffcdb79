/*
 * Asks the disk about names; an empty name or a failed query answers false, so false can also mean
 * that the disk could not tell.
 */
#include "outline/file_identity.h"

#include <filesystem>
#include <system_error>

#include "core/host_names.h"

namespace tolvandrick::files {

bool isFile(std::string_view name) {
    if (name.empty()) return false;
    std::error_code ignored;
    return std::filesystem::is_regular_file(hostFileName(name), ignored);
}

bool same(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ignored;
    return std::filesystem::equivalent(hostFileName(a), hostFileName(b), ignored);
}

}  // namespace tolvandrick::files
