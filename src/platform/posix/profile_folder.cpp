/*
 * Looks names up directly in the process environment, and lets a USERPROFILE found there outrank
 * the home folder.
 */
#include "platform/posix/profile_folder.h"

#include "core/ascii.h"
#include "platform/posix/home_folder.h"
#include "platform/posix/windows_names.h"

extern char** environ;

namespace tolvandrick::winnames {

// The view points into the environment's own storage: copy it before anything changes that
// variable.
std::optional<std::string_view> environmentVariable(std::string_view name) {
    std::optional<std::string_view> inexact;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view e = *entry;
        std::size_t equals = e.find('=');
        if (equals == std::string_view::npos || equals != name.size()) continue;
        if (e.substr(0, equals) == name) return e.substr(equals + 1);
        // Only held, as an exact match may follow: with PATH=a before Path=b, "Path" gives b.
        if (!inexact && ascii::equalIgnoringCase(e.substr(0, equals), name)) {
            inexact = e.substr(equals + 1);
        }
    }
    return inexact;
}

std::optional<std::string> profileFolder() {
    std::string home = posix::homeFolder();
    if (home.empty()) return std::nullopt;
    return home;
}

std::optional<std::string> userProfile() {
    // Set but empty still counts as given, so the home folder is not tried.
    if (auto given = environmentVariable("USERPROFILE")) return inCp936(*given);
    if (auto folder = profileFolder()) return windowsPath(*folder);
    return std::nullopt;
}

}  // namespace tolvandrick::winnames
