#include "platform/posix/terminal_type.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace tolvandrick::posix {
namespace {

// The compiled entry's magic numbers, and the places of the capabilities asked about in the
// standard order of terminfo's booleans and strings.
constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
constexpr std::size_t kHardCopy = 7;        // hc
constexpr std::size_t kCursorAddress = 10;  // cup
constexpr std::size_t kEnterCaMode = 28;    // smcup
constexpr std::size_t kHeaderBytes = 12;

// Little-endian and signed: the bytes FF FF give -1. Going through unsigned bytes keeps a low byte
// of 0x80 or more from spreading its sign over the high one. The caller must make sure that at + 1
// lies inside bytes.
int shortAt(std::string_view bytes, std::size_t at) {
    const auto low = static_cast<std::uint8_t>(bytes[at]);
    const auto high = static_cast<std::uint8_t>(bytes[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// With system calls: iostreams would bring their locales, and with them glibc's charset
// modules, into the program.
std::optional<std::string> readFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    // A read broken off by a signal is tried again; any other error drops what was read so far, so
    // the caller gets the file to its end or nothing.
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes;
}

// The folders an entry is looked for in, in the order ncurses looks.
std::vector<std::string> terminfoFolders() {
    std::vector<std::string> folders;
    auto add = [&](const char* folder) {
        if (folder != nullptr && *folder != '\0') folders.emplace_back(folder);
    };
    add(std::getenv("TERMINFO"));
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        folders.push_back(std::string(home) + "/.terminfo");
    }
    const char* systemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                   "/usr/lib/terminfo"};
    if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr && *dirs != '\0') {
        std::string_view rest(dirs);
        for (;;) {
            const std::size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            // An empty piece stands for the system folders: ":/opt/ti" gives those four, then
            // /opt/ti, and the four once more from the loop at the end.
            if (folder.empty()) {
                for (const char* system : systemFolders) add(system);
            } else {
                folders.emplace_back(folder);
            }
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* system : systemFolders) add(system);
    return folders;
}

// The type must not be empty, as its first byte is read here. "xterm" is looked for as x/xterm and
// then 78/xterm in one folder before the next folder is tried.
std::optional<std::string> entryOf(std::string_view type) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto first = static_cast<std::uint8_t>(type[0]);
    // By its first letter (Linux), or by that letter's code in hex (macOS, some BSDs).
    const std::string byLetter = std::string(1, type[0]) + "/" + std::string(type);
    const std::string byCode =
        std::string{kHex[first >> 4], kHex[first & 0xF]} + "/" + std::string(type);
    for (const std::string& folder : terminfoFolders()) {
        for (const std::string& name : {byLetter, byCode}) {
            if (auto entry = readFile(folder + "/" + name)) return entry;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TerminalAbilities> abilitiesOfEntry(std::string_view entry) {
    if (entry.size() < kHeaderBytes) return std::nullopt;
    const int magic = shortAt(entry, 0);
    if (magic != kLegacyMagic && magic != kWideNumbersMagic) return std::nullopt;
    const int names = shortAt(entry, 2);
    const int booleans = shortAt(entry, 4);
    const int numbers = shortAt(entry, 6);
    const int strings = shortAt(entry, 8);
    const int table = shortAt(entry, 10);
    if (names < 0 || booleans < 0 || numbers < 0 || strings < 0 || table < 0) return std::nullopt;
    std::size_t at = kHeaderBytes + static_cast<std::size_t>(names);
    const std::size_t booleansAt = at;
    at += static_cast<std::size_t>(booleans);
    at += at % 2;  // the numbers start on an even byte
    at += static_cast<std::size_t>(numbers) * (magic == kLegacyMagic ? 2 : 4);
    const std::size_t offsetsAt = at;
    at += static_cast<std::size_t>(strings) * 2;
    if (at + static_cast<std::size_t>(table) > entry.size()) return std::nullopt;

    auto hasBoolean = [&](std::size_t index) {
        return index < static_cast<std::size_t>(booleans) && entry[booleansAt + index] == 1;
    };
    // An offset of -1 is a capability the type lacks, -2 one cancelled.
    auto hasString = [&](std::size_t index) {
        return index < static_cast<std::size_t>(strings) &&
               shortAt(entry, offsetsAt + 2 * index) >= 0 &&
               shortAt(entry, offsetsAt + 2 * index) < table;
    };
    TerminalAbilities abilities;
    abilities.placesCursor = hasString(kCursorAddress) && !hasBoolean(kHardCopy);
    abilities.alternateScreen = hasString(kEnterCaMode);
    // The cursor is placed by a control sequence of ECMA-48 (CSI, as ESC [ or its 8-bit form):
    // a VT52 or an ADM-3A places it with an escape of its own, and would show the program's
    // sequences as text.
    if (abilities.placesCursor) {
        const std::string_view cup = entry.substr(
            at + static_cast<std::size_t>(shortAt(entry, offsetsAt + 2 * kCursorAddress)));
        abilities.speaksEcma48 = cup.substr(0, 2) == "\x1b[" || cup.substr(0, 1) == "\x9b";
    }
    return abilities;
}

TerminalAbilities abilitiesOfType(std::string_view type) {
    if (type == "dumb") return {false, false};
    // A name that would lead out of the folders is no type of any of them.
    if (type.empty() || type.find('/') != std::string_view::npos || type == "." || type == "..") {
        return {};
    }
    if (auto entry = entryOf(type)) {
        if (auto abilities = abilitiesOfEntry(*entry)) return *abilities;
    }
    return {};
}

std::vector<CursorReport> takeCursorReports(std::string& bytes) {
    std::vector<CursorReport> reports;
    std::string rest;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ESC [ digits ; digits R
        std::size_t at = i;
        CursorReport report;
        // A report must match whole from i; otherwise the single byte at i goes to rest and the
        // search resumes one byte on. Typed "a" and "b" around ESC [ 5 ; 12 R leave "ab" and the
        // report 5, 12.
        bool whole = bytes.compare(at, 2, "\x1b[") == 0;
        at += 2;
        // Five digits at most keep a part below 100000, so the int cannot overflow; a sixth digit
        // fails the test for ";" or "R".
        for (int* part : {&report.row, &report.column}) {
            const std::size_t digits = at;
            while (whole && at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' &&
                   at - digits < 5) {
                *part = *part * 10 + (bytes[at] - '0');
                ++at;
            }
            whole = whole && at > digits && at < bytes.size() &&
                    bytes[at] == (part == &report.row ? ';' : 'R');
            ++at;
        }
        if (whole) {
            reports.push_back(report);
            i = at;
        } else {
            rest += bytes[i++];
        }
    }
    bytes = rest;
    return reports;
}

bool holdsDeviceAttributes(std::string_view bytes) {
    for (std::size_t at = bytes.find("\x1b[?"); at != std::string_view::npos;
         at = bytes.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < bytes.size() &&
               ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
            ++end;
        }
        if (end < bytes.size() && end > at + 3 && bytes[end] == 'c') return true;
    }
    return false;
}

std::optional<bool> alternateScreenFrom(const std::vector<CursorReport>& answers) {
    if (answers.size() != kProbeAnswers) return std::nullopt;
    // Both comparisons are needed: without an alternate screen, a cursor that began at 1;1 answers
    // 1;1, 1;1 and 2;2, and only the third answer gives it away.
    return answers[1] == answers[0] && answers[2] == answers[0];
}

}  // namespace tolvandrick::posix
