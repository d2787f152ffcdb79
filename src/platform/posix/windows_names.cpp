#include "platform/posix/windows_names.h"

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
#include "platform/posix/letter_case.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::winnames {
namespace {

using ascii::isAscii;
using ascii::isLetter;
using cp936::interpreterCharacterLength;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 are devices with any extension and trailing blanks, and
// so are the console's own CONIN$ and CONOUT$, as Wine takes them.
Device deviceNamed(std::string_view component) {
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    auto is = [&](std::string_view word) { return ascii::equalIgnoringCase(base, word); };
    if (is("NUL")) return Device::kNul;
    if (is("CON")) return Device::kCon;
    if (is("PRN") || is("AUX") || is("CONIN$") || is("CONOUT$")) return Device::kOther;
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
        (ascii::equalIgnoringCase(base.substr(0, 3), "COM") ||
         ascii::equalIgnoringCase(base.substr(0, 3), "LPT"))) {
        return Device::kOther;
    }
    return Device::kNone;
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

bool exists(const std::string& path, struct stat& st) {
    return lstat(path.c_str(), &st) == 0;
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

// Windows trims the last name of a path of all its trailing blanks and dots; a name further up
// loses a single trailing dot at most, so "after  \x" names a folder "after  " that no md can
// make.
std::string trimmedAsWindowsTrims(std::string component, bool last) {
    if (last) {
        while (!component.empty() && (component.back() == ' ' || component.back() == '.')) {
            component.pop_back();
        }
    } else if (component.size() >= 2 && component.back() == '.' &&
               component[component.size() - 2] != '.') {
        component.pop_back();
    }
    return component;
}

// One component as written (neither "." nor "..") as the host spells it, or why Windows
// refuses it.
struct SpelledComponent {
    std::string host;
    Fault fault = Fault::kNone;
    Device device = Device::kNone;
};

SpelledComponent spelledComponent(const std::string& written, bool last) {
    const std::string component = trimmedAsWindowsTrims(written, last);
    std::optional<std::string> spelled;
    if (component.empty() || holdsRefusedCharacter(component) ||
        !(spelled = hostSpelling(component))) {
        return {{}, Fault::kBadName};
    }
    if (Device device = deviceNamed(component); device != Device::kNone) {
        return last ? SpelledComponent{{}, Fault::kDevice, device}
                    : SpelledComponent{{}, Fault::kBadName};
    }
    return {*spelled};
}

// The components as the host spells them, "." and ".." taken apart. False, with the fault in
// result, for a name Windows refuses.
bool hostComponents(const std::vector<std::string>& written, bool rooted,
                    std::vector<std::string>& parts, Resolved& result) {
    for (std::size_t k = 0; k < written.size(); ++k) {
        const std::string& component = written[k];
        if (component == ".") continue;
        if (component == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!rooted) {
                parts.push_back("..");
            }
            continue;
        }
        SpelledComponent spelled = spelledComponent(component, k + 1 == written.size());
        if (spelled.fault != Fault::kNone) {
            result.fault = spelled.fault;
            result.device = spelled.device;
            return false;
        }
        parts.push_back(std::move(spelled.host));
    }
    return true;
}

// However many ".." a relative name climbs, Windows stops at the root of the drive; the host
// would climb on out of the folder that stands for the drive.
void stopAtDriveRoot(std::vector<std::string>& parts) {
    std::size_t up = 0;
    while (up < parts.size() && parts[up] == "..") ++up;
    std::optional<std::size_t> depth = up > 0 ? depthBelowDriveRoot(driveRoot()) : 0;
    if (depth && up > *depth) parts.erase(parts.begin(), parts.begin() + (up - *depth));
}

// Most often only the last name is new, in a folder that is there as written: one question for
// every folder on the way, and the folder's size for the cost of reading it. False when that
// folder is not there as written.
bool spelledInParent(const std::string& base, const std::vector<std::string>& parts,
                     Resolved& result) {
    if (parts.size() < 2 || parts.back() == "..") return false;
    std::string parent = base;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) parent = inFolder(parent, parts[k]);
    struct stat folder;
    if (!exists(parent, folder) || !S_ISDIR(folder.st_mode)) return false;
    std::optional<std::string> entry = otherSpelling(parent, parts.back(), folder.st_size);
    result.host = inFolder(parent, entry ? *entry : parts.back());
    result.missing = !entry;
    return true;
}

// Walks the components while they exist; the first missing one and all behind it are new. The
// whole name as written is known to be missing.
void spelledByWalking(const std::string& base, const std::vector<std::string>& parts,
                      Resolved& result) {
    std::string path = base;
    bool missing = false;
    bool asWrittenSoFar = true;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        std::optional<std::string> entry;
        if (!missing && part != "..") {
            const bool knownMissing = asWrittenSoFar && k + 1 == parts.size();
            entry = knownMissing ? otherSpelling(path, part) : findEntry(path, part);
        }
        if (!entry) missing = part != "..";
        if (entry && *entry != part) asWrittenSoFar = false;
        path = inFolder(path, entry ? *entry : part);
    }
    result.host = path;
    result.missing = missing;
}

}  // namespace

Resolved resolve(std::string_view name) {
    Resolved result;
    std::size_t start = 0;
    if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') {
        if (ascii::upcase(name[0]) != driveLetter()) {
            result.fault = Fault::kNoDrive;
            return result;
        }
        start = 2;
    }
    const bool rooted = start < name.size() && isSeparator(name[start]);
    const std::vector<std::string> written =
        splitComponents(name.substr(start), result.endsInSeparator);
    std::vector<std::string> parts;
    if (!hostComponents(written, rooted, parts, result)) return result;
    if (!rooted) stopAtDriveRoot(parts);

    const std::string base = rooted ? driveRoot() : std::string();
    std::string asWritten = base;
    for (const std::string& part : parts) asWritten = inFolder(asWritten, part);
    if (asWritten.empty()) asWritten = ".";
    if (parts.empty() || exists(asWritten, result.entry)) {
        result.host = asWritten;
        result.found = !parts.empty();
        return result;
    }
    if (!spelledInParent(base, parts, result)) spelledByWalking(base, parts, result);
    return result;
}

std::optional<std::string> hostSpellingOf(std::string_view cp936) {
    return hostSpelling(cp936);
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
    // Character by character, so that one character CP936 lacks does not cost the whole name.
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
