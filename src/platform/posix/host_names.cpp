#include <optional>
#include <vector>

#include "core/ascii.h"
#include "core/cp936.h"
#include "platform/files.h"
#include "platform/posix/folder_watch.h"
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

posix::FolderWatch& watch() {
    static posix::FolderWatch folders;
    return folders;
}

std::optional<posix::PinnedToThisCpu>& pin() {
    static std::optional<posix::PinnedToThisCpu> making;
    return making;
}

void endMaking() {
    kept() = KeptNames{};
    pin().reset();
    winnames::useKnowledge(nullptr);
    watch().end();
}

// Whether making the folder could make an entry of that name in some letter case: the folder's
// path holds the name (its trailing blanks and dots aside, as Windows drops them). It may say
// so of a folder that cannot.
bool mayName(std::string_view folder, std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
    return ascii::lowercased(folder).find(ascii::lowercased(name)) != std::string::npos;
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

void beforeCommand(std::string_view madeFolder) {
    KeptNames& k = kept();
    if (madeFolder.empty()) {
        if (k.making) endMaking();
        return;
    }
    if (!k.making) {
        if (watch().begin()) winnames::useKnowledge(&watch());
        pin().emplace();
    }
    k.making = true;
    for (const KeptName& known : k.names) {
        if (mayName(madeFolder, known.name)) {
            k.names.clear();
            return;
        }
    }
}

void beforeKey() {
    if (kept().making) endMaking();
}

const posix::PinnedToThisCpu* makingPin() {
    return pin() ? &*pin() : nullptr;
}

std::string newNameOf(std::string_view madeFolder) {
    if (!watch().watching()) return {};
    watch().takeLastAnswered();
    const winnames::Resolved folder = winnames::resolve(madeFolder);
    std::string answered = watch().takeLastAnswered();
    if (!folder.ok() || !folder.missing) return {};
    return answered;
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
