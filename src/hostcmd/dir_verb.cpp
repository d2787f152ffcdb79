// dir: the listing in the layout the program reads back, columns counted from 1:
//   1-10 the date yyyy-MM-dd, 13-17 the time HH:mm, 22-26 "<DIR>" for a folder, or 18-35 the
//   size right-aligned with a comma between groups of three, and the name from column 37.
// Heading and summary lines never begin with a date.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/thousands.h"
#include "core/utf8.h"
#include "hostcmd/batch_line.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/output.h"
#include "hostcmd/verb_support.h"
#include "hostcmd/verbs.h"

namespace tolvandrick::hostcmd::verbs {
namespace {

// One row to be listed, filled by entryFor and printed by entryLine; hostName stays in the host's
// spelling until it is shown.
struct Entry {
    std::string hostName;
    bool folder = false;
    unsigned long long size = 0;
    time_t written = 0;
    std::u16string order;  // the name as NTFS orders it
};

// A text wider than the column is left whole, never cut.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// UTF-16 code units with ASCII letters upper-cased: how NTFS hands out a folder's names.
std::u16string orderKey(std::string_view name) {
    std::u16string key;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t len = utf8::announcedLength(name, i);
        char32_t c = utf8::looseCodePoint(name, i, len);
        // Upper case and not lower matters for the signs between the two: "_" (0x5F) sorts after
        // "Z" (0x5A), where lower-casing would put it before all letters.
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        // Beyond 0xFFFF a character takes two units: 0x1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00. Compared by units, such names therefore sort before those starting at
        // 0xE000 and up.
        if (c >= 0x10000) {
            key += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            key += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            key += static_cast<char16_t>(c);
        }
        i += len;
    }
    return key;
}

// Nothing comes back when the entry cannot be looked up, for instance because it was deleted after
// readdir named it; callers leave it out.
std::optional<Entry> entryFor(const std::string& path, std::string name) {
    struct stat st;
    // stat follows a link to what it points at. A link whose target is gone is described by lstat
    // as itself, so it still shows.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return std::nullopt;
    Entry e;
    e.folder = S_ISDIR(st.st_mode);
    e.size = e.folder ? 0 : static_cast<unsigned long long>(st.st_size);
    e.written = st.st_mtime;
    // Must come before the move below, which empties name.
    e.order = orderKey(name);
    e.hostName = std::move(name);
    return e;
}

std::string entryLine(const Entry& e, std::string_view shownName) {
    struct tm t;
    localtime_r(&e.written, &t);
    // Five ints of at most 11 characters, five separators and the closing NUL make 61 bytes, so
    // the stamp is never cut.
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d  %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min);
    std::string line = stamp;
    // The stamp fills 17 columns and both forms here fill 18, so with the blank after them the
    // name starts in column 37.
    line +=
        e.folder ? std::string("    <DIR>         ") : rightAligned(thousandsGrouped(e.size), 18);
    line += ' ';
    line += shownName;
    line += kLineEnd;
    return line;
}

// The folder must not be empty. The root already ends in a slash and gets no second one.
std::string joined(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string heading(const std::string& folder) {
    std::string out(text::kVolumeStart);
    out += winnames::driveLetter();
    out += text::kVolumeEnd;
    out += kLineEnd;
    struct stat st;
    // The host's device number stands in for the serial number, with 0 when the folder cannot be
    // looked up. Only its low 32 bits show: 0x801 prints as 0000-0801.
    unsigned long serial =
        stat(folder.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_dev) : 0;
    char number[16];
    std::snprintf(number, sizeof number, "%04lX-%04lX", (serial >> 16) & 0xFFFF, serial & 0xFFFF);
    out += text::kSerialNumber;
    out += number;
    // Ends the serial row, leaves an empty one and sets the blank before the folder.
    out += "\r\n\r\n ";
    out += winnames::windowsPath(folder);
    out += text::kDirectoryOf;
    out += "\r\n\r\n";
    return out;
}

std::string summary(const std::string& folder, int files, unsigned long long bytes, int folders) {
    struct statvfs vfs;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. It is widened
    // before multiplying; a failed query shows 0.
    unsigned long long free = statvfs(folder.c_str(), &vfs) == 0
                                  ? static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize
                                  : 0;
    std::string out = rightAligned(std::to_string(files), 16) + std::string(text::kFiles) + " " +
                      rightAligned(thousandsGrouped(bytes), 14) + std::string(text::kBytes) +
                      "\r\n";
    out += rightAligned(std::to_string(folders), 16) + std::string(text::kFolders) + " " +
           rightAligned(thousandsGrouped(free), 14) + std::string(text::kBytesFree) + "\r\n";
    return out;
}

}  // namespace

// Settles on a folder and perhaps one file in it, gathers and sorts the entries, then prints the
// whole listing at once. Of the switches taken, only b changes anything: it gives bare names
// without heading or summary.
int dir(Interpreter&, std::string_view arguments) {
    std::string switches;
    std::vector<std::string> names = namesAndSwitches(arguments, "abcdlnopqrstwx4", switches);
    if (names.size() > 1) failWith(text::kSyntax);
    bool bare = switches.find('b') != std::string::npos;

    std::string folder = currentFolder();
    std::string only;  // a single file asked for by name
    if (!names.empty()) {
        winnames::Resolved name = hostName(names[0]);
        std::string path = absolutePath(name.host);
        struct stat st;
        if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) {
            // Even for a missing name the heading of its parent folder comes first. For "/x" rfind
            // gives 0, and the max keeps the "/".
            if (!bare) say(heading(path.substr(0, std::max<std::size_t>(1, path.rfind('/')))));
            failWith(text::kNoFileFound);
        }
        if (S_ISDIR(st.st_mode)) {
            folder = path;
        } else {
            std::size_t slash = path.rfind('/');
            // A file right below the root would otherwise get an empty folder, which joined()
            // cannot take.
            folder = slash == 0 ? "/" : path.substr(0, slash);
            only = path.substr(slash + 1);
        }
    }

    std::vector<Entry> entries;
    if (!only.empty()) {
        if (auto e = entryFor(joined(folder, only), only)) entries.push_back(*e);
    } else if (DIR* d = opendir(folder.c_str())) {
        while (dirent* de = readdir(d)) {
            std::string n = de->d_name;
            // Left out here so that sorting cannot move them and the bare form does not show them;
            // the full listing adds them itself.
            if (n == "." || n == "..") continue;
            if (auto e = entryFor(joined(folder, n), n)) entries.push_back(*e);
        }
        closedir(d);
    } else {
        // errno still holds the reason opendir failed; no other call may come in between.
        failWith(complaintFor(errno, true));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.order < b.order; });

    std::string listing;
    if (bare) {
        for (const Entry& e : entries) listing += winnames::listingName(e.hostName) + "\r\n";
        say(listing);
        return 0;
    }
    listing = heading(folder);
    int files = 0;
    int folders = 0;
    unsigned long long bytes = 0;
    // "." and ".." come first, as NTFS gives them; the root of a drive has neither.
    if (only.empty() && folder != winnames::driveRoot() && folder != "/") {
        for (const char* special : {".", ".."}) {
            if (auto e = entryFor(joined(folder, special), special)) {
                listing += entryLine(*e, special);
                // Both count as folders, so an empty folder below the root reports two.
                ++folders;
            }
        }
    }
    for (const Entry& e : entries) {
        listing += entryLine(e, winnames::listingName(e.hostName));
        if (e.folder) {
            ++folders;
        } else {
            ++files;
            // Folders carry size 0 and are not added, so this is the total of the files listed,
            // without what lies in subfolders.
            bytes += e.size;
        }
    }
    listing += summary(folder, files, bytes, folders);
    say(listing);
    return 0;
}

}  // namespace tolvandrick::hostcmd::verbs
