#include <vector>

#include "core/ascii.h"
#include "core/cp936.h"
#include "platform/files.h"
#include "platform/posix/home_folder.h"
#include "platform/posix/kept_spellings.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {
namespace {

struct KeptName {
    std::string name;  // as the program gives it
    std::string host;
};

// What hostFileName keeps while the program makes folders.
struct KeptNames {
    bool making = false;
    std::vector<KeptName> names;
};

KeptNames& kept() {
    static KeptNames names;
    return names;
}

// Whether a command could make an entry of that name in some letter case: its text holds the
// name (its trailing blanks and dots aside, as Windows drops them) once the double quotes are
// left out and doubled percent signs read as one. It may say so of a command that cannot.
bool mayName(std::string_view command, std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (command[i] == '"') continue;
        if (command[i] == '%' && i + 1 < command.size() && command[i + 1] == '%') ++i;
        text += ascii::lowercase(command[i]);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
    return text.find(ascii::lowercased(name)) != std::string::npos;
}

// A name of the working folder itself: no folder on its way.
bool isBare(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); i += cp936::interpreterCharacterLength(name, i)) {
        if (name[i] == '\\' || name[i] == '/') return false;
    }
    return true;
}

}  // namespace

std::string hostFileName(std::string_view programName) {
    KeptNames& k = kept();
    for (const KeptName& known : k.names) {
        if (known.name == programName) return known.host;
    }
    winnames::Resolved resolved = winnames::resolve(programName);
    if (!resolved.ok()) return {};
    if (k.making && resolved.missing && isBare(programName)) {
        k.names.push_back({std::string(programName), resolved.host});
    }
    return resolved.host;
}

namespace posix::keptSpellings {

void beforeCommand(std::optional<std::string_view> runnerCommand) {
    KeptNames& k = kept();
    if (!runnerCommand || runnerCommand->substr(0, 3) != "md ") {
        k = KeptNames{};
        return;
    }
    k.making = true;
    for (const KeptName& known : k.names) {
        if (mayName(*runnerCommand, known.name)) {
            k.names.clear();
            return;
        }
    }
}

void beforeKey() {
    kept() = KeptNames{};
}

}  // namespace posix::keptSpellings

bool hostUsesPosixPaths() {
    return true;
}

std::string hostHomeFolder() {
    const std::string home = posix::homeFolder();
    return home.empty() ? home : winnames::windowsPath(home);
}

}  // namespace tolvandrick
