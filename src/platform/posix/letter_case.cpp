#include "platform/posix/letter_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "core/ascii.h"

namespace tolvandrick::winnames {
namespace {

CaseTwinKnowledge* gKnowledge = nullptr;

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Two spellings may both exist on a POSIX disk: the smallest is taken, the same one every time.
void takeSmaller(std::optional<std::string>& found, std::string_view candidate) {
    if (!found || candidate < *found) found = std::string(candidate);
}

std::optional<std::string> spellingInListing(const std::string& hostFolder, std::string_view name) {
    DIR* dir = opendir(hostFolder.empty() ? "." : hostFolder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = readdir(dir)) {
        if (ascii::equalIgnoringCase(entry->d_name, name)) takeSmaller(found, entry->d_name);
    }
    closedir(dir);
    return found;
}

// Asks for every other letter case of name in turn.
std::optional<std::string> spellingByAsking(const std::string& hostFolder, std::string_view name,
                                            const std::vector<std::size_t>& letters) {
    std::optional<std::string> found;
    std::string candidate(name);
    for (std::size_t mask = 1; mask < (std::size_t{1} << letters.size()); ++mask) {
        for (std::size_t k = 0; k < letters.size(); ++k) {
            char c = name[letters[k]];
            candidate[letters[k]] = (mask >> k & 1) ? static_cast<char>(c ^ 0x20) : c;
        }
        if (exists(inFolder(hostFolder, candidate))) takeSmaller(found, candidate);
    }
    return found;
}

// What reading a folder of this size costs, counted in questions for one name that is not
// there: two, and one more for every 600 bytes of the folder (bench/README.md, "The letter-case
// lookup", has the measurements). A build asks for a new name in every line, in folders of
// every size.
std::size_t listingCost(off_t folderSize) {
    return 2 + static_cast<std::size_t>(folderSize > 0 ? folderSize : 0) / 600;
}

}  // namespace

void useKnowledge(CaseTwinKnowledge* knowledge) {
    gKnowledge = knowledge;
}

bool HandedDownName::knownWithoutTwin(const std::string& hostFolder, std::string_view name) {
    return !hostPath_.empty() && inFolder(hostFolder, name) == hostPath_;
}

std::string inFolder(const std::string& hostFolder, std::string_view name) {
    if (hostFolder.empty()) return std::string(name);
    if (hostFolder.back() == '/') return hostFolder + std::string(name);
    return hostFolder + "/" + std::string(name);
}

// The cheaper way: every other spelling asked for, or the folder read once.
std::optional<std::string> otherSpelling(const std::string& hostFolder, std::string_view name,
                                         std::optional<off_t> folderSize) {
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (ascii::isLetter(name[i])) letters.push_back(i);
    }
    if (letters.empty()) return std::nullopt;  // no other spelling of the name can exist
    if (gKnowledge != nullptr && gKnowledge->knownWithoutTwin(hostFolder, name))
        return std::nullopt;
    const std::size_t spellings = letters.size() < 16 ? std::size_t{1} << letters.size() : 0;
    struct stat folder;
    if (!folderSize && spellings > listingCost(0) &&
        stat(hostFolder.empty() ? "." : hostFolder.c_str(), &folder) == 0) {
        folderSize = folder.st_size;
    }
    if (spellings != 0 &&
        (spellings <= listingCost(0) || (folderSize && spellings <= listingCost(*folderSize)))) {
        return spellingByAsking(hostFolder, name, letters);
    }
    return spellingInListing(hostFolder, name);
}

std::optional<std::string> findEntry(const std::string& hostFolder, std::string_view name) {
    if (exists(inFolder(hostFolder, name))) return std::string(name);
    return otherSpelling(hostFolder, name);
}

}  // namespace tolvandrick::winnames
