/*
 * Works out folder paths from the previous path and two depths, and turns them into md commands
 * and back. nextPath picks one of three moves: cut back for a sibling, walk back for a shallower
 * line, append a backslash for a deeper one. The walks work on views of the caller's text, so a
 * path longer than a short string is measured whole before fitsOneCommand judges it.
 */
#include "outline/path_steps.h"

#include <vector>

#include "core/ascii.h"
#include "core/cp936.h"
#include "outline/outside_text.h"

namespace tolvandrick::steps {

namespace {

// Bit p (from 1) is set when byte p of the text is a backslash that is a character of its own.
std::vector<bool> realBackslashes(std::string_view text) {
    // One element more than the text has bytes, because positions count from 1; element 0 stays
    // false.
    std::vector<bool> real(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); i += cp936::characterLength(text, i)) {
        if (text[i] == '\\') real[i + 1] = true;
    }
    return real;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 are devices with any extension and trailing blanks.
bool isDevice(std::string_view name) {
    // The name ends at its first dot, so "nul.tar.gz" is tested as "nul"; without a dot the whole
    // name is taken.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
        if (ascii::equalIgnoringCase(base, device)) return true;
    }
    return base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
           (ascii::equalIgnoringCase(base.substr(0, 3), "COM") ||
            ascii::equalIgnoringCase(base.substr(0, 3), "LPT"));
}

// The walks on a path of any length.
std::string_view cutBack(std::string_view path) {
    const std::vector<bool> real = realBackslashes(path);
    std::size_t i = path.size();
    while (i > 0 && !real[i]) --i;
    return path.substr(0, i);
}

// For "a\b\c" with last 2 and now 1, the backslash at byte 4 lowers j to 1 and the one at byte 2
// lowers it to 0, which leaves "a\". With now 0 the walk runs out of backslashes and leaves
// nothing, as a top-level line needs.
std::string_view walkBack(std::string_view path, std::int32_t last, std::int32_t now) {
    const std::vector<bool> real = realBackslashes(path);
    std::int32_t j = last;
    std::size_t i = path.size();
    while (i > 0 && j >= now) {
        --i;
        if (i >= 1 && real[i]) --j;
    }
    return path.substr(0, i);
}

}  // namespace

Str siblingCutBack(const Str& path) {
    return Str(cutBack(path.view()));
}

Str backUpWalk(const Str& path, std::int32_t last, std::int32_t now) {
    return Str(walkBack(path.view(), last, now));
}

std::string nextPath(std::string_view path, std::int32_t last, std::int32_t now,
                     std::string_view name) {
    std::string next;
    if (now == last) {
        next = cutBack(path);
    } else if (now < last) {
        next = walkBack(path, last, now);
    } else {
        next = std::string(path) + "\\";
    }
    return next + std::string(name);
}

Str makeFolderCommand(const Str& path) {
    return Str("md \"" + outside::literal(path.view()) + "\"");
}

bool fitsOneCommand(std::string_view path) {
    // The 250 is 255 less the four bytes of the md opening and the closing quote. A path of 248
    // bytes with three percent signs grows to 251 and is turned down.
    return path.size() <= Str::capacity() && outside::literal(path).size() <= 250;
}

bool refusedByWindows(std::string_view path) {
    std::size_t start = 0;
    // The extra round at i == path.size() closes the last name, which has no separator behind it.
    // Stepping by whole characters keeps a second byte such as 0x7C from being taken for "|".
    for (std::size_t i = 0; i <= path.size();) {
        const std::size_t length = i < path.size() ? cp936::characterLength(path, i) : 1;
        const bool end = i == path.size() || path[i] == '\\' || path[i] == '/';
        if (end) {
            if (isDevice(path.substr(start, i - start))) return true;
            start = i + 1;
        } else if (length == 1) {
            const auto b = static_cast<unsigned char>(path[i]);
            if (b < 32 || std::string_view("<>:\"|?*").find(path[i]) != std::string_view::npos) {
                return true;
            }
        }
        i += length;
    }
    return false;
}

}  // namespace tolvandrick::steps

namespace tolvandrick::steps {

std::string folderNamed(const Str& makeFolderCommand) {
    // Needs a command built by makeFolderCommand: substr throws on fewer than four bytes.
    std::string_view named = makeFolderCommand.view().substr(4);  // behind "md \""
    if (!named.empty() && named.back() == '"') named.remove_suffix(1);
    std::string folder;
    for (std::size_t i = 0; i < named.size(); ++i) {
        // The index moves on to the second sign of a pair and only that one is copied.
        if (named[i] == '%' && ++i == named.size()) break;
        folder += named[i];
    }
    return folder;
}

}  // namespace tolvandrick::steps
