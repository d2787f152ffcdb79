#include "platform/posix/windows_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ascii.h"
#include "core/cp936.h"
#include "core/utf8.h"
#include "platform/charset.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::winnames {
namespace {

using ascii::isAscii;
using ascii::isLetter;
using cp936::interpreterCharacterLength;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 are devices with any extension and trailing blanks.
Device deviceNamed(std::string_view component) {
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    auto is = [&](std::string_view word) { return ascii::equalIgnoringCase(base, word); };
    if (is("NUL")) return Device::nul;
    if (is("CON")) return Device::con;
    if (is("PRN") || is("AUX")) return Device::other;
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
        (ascii::equalIgnoringCase(base.substr(0, 3), "COM") ||
         ascii::equalIgnoringCase(base.substr(0, 3), "LPT"))) {
        return Device::other;
    }
    return Device::none;
}

// The bytes Windows never takes in a name. Only single-byte characters are looked at: a second
// byte of a CP936 character may be "|" or "\" without being one.
bool holdsRefusedCharacter(std::string_view component) {
    for (std::size_t i = 0; i < component.size(); i += interpreterCharacterLength(component, i)) {
        if (interpreterCharacterLength(component, i) == 2) continue;
        auto b = static_cast<unsigned char>(component[i]);
        if (b < 32 || std::strchr("<>:\"|?*", b) != nullptr) return true;
    }
    return false;
}

// The host spells names in the charset of the user's locale, as the user's terminal and tools
// show them: the program's CP936 bytes as they stand under a GB locale, UTF-8 under any other.
bool hostNamesInCp936() {
    return posix::userCharsetKind() == posix::CharsetKind::kGbk;
}

std::optional<std::string> hostSpelling(std::string_view cp936) {
    if (isAscii(cp936) || hostNamesInCp936()) return std::string(cp936);
    return cp936ToUtf8(cp936);
}

std::string join(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

bool exists(const std::string& path, struct stat& st) {
    return lstat(path.c_str(), &st) == 0;
}

bool exists(const std::string& path) {
    struct stat st;
    return exists(path, st);
}

// The components of a name as written, split at real separators only.
std::vector<std::string> splitComponents(std::string_view name, bool& endsInSeparator) {
    std::vector<std::string> parts;
    std::string current;
    endsInSeparator = false;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t len = interpreterCharacterLength(name, i);
        if (len == 1 && isSeparator(name[i])) {
            if (!current.empty()) parts.push_back(current);
            current.clear();
            endsInSeparator = true;
        } else {
            current.append(name.substr(i, len));
            endsInSeparator = false;
        }
        i += len;
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// How many folders the current folder lies below the drive root; nothing when it lies elsewhere.
std::optional<std::size_t> depthBelowDriveRoot(const std::string& root) {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
    std::string_view cwd = buffer;
    if (root != "/") {
        if (cwd.substr(0, root.size()) != root) return std::nullopt;
        cwd.remove_prefix(root.size());
        if (!cwd.empty() && cwd.front() != '/') return std::nullopt;
    }
    std::size_t depth = 0;
    bool inName = false;
    for (char c : cwd) {
        if (c != '/' && !inName) ++depth;
        inName = c != '/';
    }
    return depth;
}

}  // namespace

const std::string& driveRoot() {
    // Worked out again only when the variable changes, which only tests do between their cases.
    static std::string given;
    static std::string root;
    const char* now = std::getenv("TOLVANDRICK_DRIVE_ROOT");
    std::string_view nowGiven = now != nullptr ? now : "";
    if (!root.empty() && nowGiven == given) return root;
    given = std::string(nowGiven);
    if (given.empty()) {
        root = "/";
        return root;
    }
    char resolved[PATH_MAX];
    root = realpath(given.c_str(), resolved) ? resolved : given;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

char driveLetter() {
    static const char letter = [] {
        const char* given = std::getenv("SYSTEMDRIVE");
        bool usable = given != nullptr && isLetter(given[0]) && given[1] == ':' && given[2] == '\0';
        return usable ? ascii::upcase(given[0]) : 'C';
    }();
    return letter;
}

namespace {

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
        if (exists(join(hostFolder, candidate))) takeSmaller(found, candidate);
    }
    return found;
}

// What reading a folder of this size costs, counted in questions for one name that is not
// there. Measured on ext4: a folder of one block (4 KiB, up to some 100 entries) reads in the
// time of 2 to 10 questions, one of 1,000 entries (32 KiB) of some 45, one of 10,000 (272 KiB)
// of some 480; and a build asks for a new name in every line, in folders of every size.
std::size_t listingCost(off_t folderSize) {
    return 2 + static_cast<std::size_t>(folderSize > 0 ? folderSize : 0) / 600;
}

// Another letter case of name in hostFolder, the name as written being known to be missing;
// the folder's size when it is known already.
std::optional<std::string> otherSpelling(const std::string& hostFolder, std::string_view name,
                                         std::optional<off_t> folderSize = std::nullopt) {
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (isLetter(name[i])) letters.push_back(i);
    }
    if (letters.empty()) return std::nullopt;  // no other spelling of the name can exist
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

}  // namespace

std::optional<std::string> findEntry(const std::string& hostFolder, std::string_view name) {
    if (exists(join(hostFolder, name))) return std::string(name);
    return otherSpelling(hostFolder, name);
}

Resolved resolve(std::string_view name) {
    Resolved result;
    std::size_t start = 0;
    if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') {
        if (ascii::upcase(name[0]) != driveLetter()) {
            result.fault = Fault::noDrive;
            return result;
        }
        start = 2;
    }
    bool rooted = start < name.size() && isSeparator(name[start]);
    std::vector<std::string> written = splitComponents(name.substr(start), result.endsInSeparator);

    std::vector<std::string> parts;  // as the host spells them, "." and ".." taken apart
    for (std::size_t k = 0; k < written.size(); ++k) {
        std::string component = written[k];
        if (component == ".") continue;
        if (component == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!rooted) {
                parts.push_back("..");
            }
            continue;
        }
        // Windows trims the last name of a path of all its trailing blanks and dots; a name
        // further up loses a single trailing dot at most, so "after  \x" names a folder
        // "after  " that no md can make.
        if (k + 1 == written.size()) {
            while (!component.empty() && (component.back() == ' ' || component.back() == '.')) {
                component.pop_back();
            }
        } else if (component.size() >= 2 && component.back() == '.' &&
                   component[component.size() - 2] != '.') {
            component.pop_back();
        }
        std::optional<std::string> spelled;
        if (component.empty() || holdsRefusedCharacter(component) ||
            !(spelled = hostSpelling(component))) {
            result.fault = Fault::badName;
            return result;
        }
        if (Device device = deviceNamed(component); device != Device::none) {
            bool last = k + 1 == written.size();
            result.fault = last ? Fault::device : Fault::badName;
            result.device = last ? device : Device::none;
            return result;
        }
        parts.push_back(*spelled);
    }

    // However many ".." a relative name climbs, Windows stops at the root of the drive; the
    // host would climb on out of the folder that stands for the drive.
    if (!rooted) {
        std::size_t up = 0;
        while (up < parts.size() && parts[up] == "..") ++up;
        std::optional<std::size_t> depth = up > 0 ? depthBelowDriveRoot(driveRoot()) : 0;
        if (depth && up > *depth) parts.erase(parts.begin(), parts.begin() + (up - *depth));
    }

    std::string base = rooted ? driveRoot() : std::string();
    std::string asWritten = base;
    for (const auto& part : parts) asWritten = join(asWritten, part);
    if (asWritten.empty()) asWritten = ".";
    if (parts.empty() || exists(asWritten, result.entry)) {
        result.host = asWritten;
        result.found = !parts.empty();
        return result;
    }
    // Most often only the last name is new, in a folder that is there as written: one question
    // for every folder on the way, and the folder's size for the cost of reading it.
    struct stat folder;
    if (parts.size() > 1 && parts.back() != "..") {
        std::string parent = base;
        for (std::size_t k = 0; k + 1 < parts.size(); ++k) parent = join(parent, parts[k]);
        if (exists(parent, folder) && S_ISDIR(folder.st_mode)) {
            std::optional<std::string> entry = otherSpelling(parent, parts.back(), folder.st_size);
            result.host = join(parent, entry ? *entry : parts.back());
            result.missing = !entry;
            return result;
        }
    }
    // Walk the components while they exist; the first missing one and all behind it are new.
    std::string path = base;
    bool missing = false;
    bool asWrittenSoFar = true;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        std::optional<std::string> entry;
        if (!missing && part != "..") {
            // The whole name as written was just asked for.
            const bool knownMissing = asWrittenSoFar && k + 1 == parts.size();
            entry = knownMissing ? otherSpelling(path, part) : findEntry(path, part);
        }
        if (!entry) missing = part != "..";
        if (entry && *entry != part) asWrittenSoFar = false;
        path = join(path, entry ? *entry : part);
    }
    result.host = path;
    result.missing = missing;
    return result;
}

std::string toHostPath(std::string_view windowsName) {
    Resolved resolved = resolve(windowsName);
    return resolved.ok() ? resolved.host : std::string();
}

std::string listingName(std::string_view hostName) {
    std::string name = inCp936(hostName);
    for (std::size_t i = 0; i < name.size(); i += interpreterCharacterLength(name, i)) {
        if (static_cast<unsigned char>(name[i]) < 32 || name[i] == 0x7F) name[i] = '?';
    }
    return name;
}

std::string inCp936(std::string_view hostName) {
    if (isAscii(hostName) || hostNamesInCp936()) return std::string(hostName);
    if (auto whole = utf8ToCp936(hostName)) return *whole;
    // Character by character, so that one stranger does not cost the whole name.
    std::string out;
    for (std::size_t i = 0; i < hostName.size();) {
        const std::size_t len = utf8::announcedLength(hostName, i);
        std::optional<std::string> one = utf8ToCp936(hostName.substr(i, len));
        out += one ? *one : std::string("?");
        i += len;
    }
    return out;
}

std::string windowsPath(std::string_view absoluteHostPath) {
    const std::string& root = driveRoot();
    std::string_view rest = absoluteHostPath;
    if (root != "/" && rest.substr(0, root.size()) == root &&
        (rest.size() == root.size() || rest[root.size()] == '/')) {
        rest.remove_prefix(root.size());
    }
    std::string out{driveLetter(), ':'};
    out += inCp936(rest);
    for (std::size_t i = 2; i < out.size(); i += interpreterCharacterLength(out, i)) {
        if (out[i] == '/') out[i] = '\\';
    }
    if (out.size() == 2) out += '\\';
    return out;
}

}  // namespace tolvandrick::winnames
