// md, copy, del, rd and cd on the host's disk, with Windows names and Windows answers.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "hostcmd/batch_line.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/file_copy.h"
#include "hostcmd/output.h"
#include "hostcmd/verb_support.h"
#include "hostcmd/verbs.h"
#include "platform/posix/file_opening.h"
#include "platform/posix/letter_case.h"

namespace tolvandrick::hostcmd::verbs {
namespace {

using winnames::Resolved;

std::string lineOf(std::string_view text) {
    std::string line(text);
    line += kLineEnd;
    return line;
}

bool isFolder(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string baseOf(const std::string& host) {
    std::size_t slash = host.rfind('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// --- md ---------------------------------------------------------------------------------------

bool endsInBlankOrDot(const std::string& path) {
    return !path.empty() && (path.back() == ' ' || path.back() == '.') &&
           path.find_last_of('/') != path.size() - 1;
}

// False when the name was taken already, said without an exception: a build run again over its
// own tree meets this in every line, and the first exception of a run costs more than the run.
bool makeFolder(Interpreter& shell, std::string_view argument) {
    std::string shown = unquoted(argument);
    Resolved name = hostName(argument);
    auto alreadyThere = [&] {
        shell.complain(std::string(text::kAlreadyExistsStart) + shown +
                       std::string(text::kAlreadyExistsEnd));
        return false;
    };
    struct stat st;
    // A name found missing case-insensitively, or found as written, is not asked for again.
    if (name.found || (!name.missing && lstat(name.host.c_str(), &st) == 0)) return alreadyThere();
    // Most often only the last folder is new; else every missing folder on the way is made too.
    const std::string& path = name.host;
    if (mkdir(path.c_str(), 0777) == 0) return true;
    if (errno == EEXIST) return alreadyThere();
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string prefix = path.substr(0, end);
        if (stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) failWith(text::kPathNotFound);
        } else if (end != std::string::npos && endsInBlankOrDot(prefix)) {
            // Windows makes such a folder under its trimmed name, and then cannot find the
            // untrimmed one the rest of the path goes through.
            std::string trimmed = prefix;
            while (endsInBlankOrDot(trimmed)) trimmed.pop_back();
            mkdir(trimmed.c_str(), 0777);
            failWith(text::kPathNotFound);
        } else if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            failWith(complaintFor(errno, true));
        }
        if (end == std::string::npos) break;
    }
    return true;
}

// --- copy -------------------------------------------------------------------------------------

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

void copyFile(const std::string& from, const std::string& to) {
    // Only a file: a device would never end, a pipe would wait for a writer.
    int in = posix::openFileForReading(from);
    if (in < 0) failWith(errno == EACCES ? text::kFileNotFound : complaintFor(errno));
    struct stat source;
    fstat(in, &source);
    // Windows does not write over a read-only file, whoever asks; the copy keeps the mode of the
    // file it replaces.
    mode_t mode = 0666 & ~currentUmask();
    struct stat target;
    if (lstat(to.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        if ((target.st_mode & 0222) == 0 || access(to.c_str(), W_OK) != 0) {
            close(in);
            failWith(text::kAccessDenied);
        }
        mode = target.st_mode & 07777;
    }
    // The copy keeps the time the source was last written, as on Windows.
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    const CopyFailure failed = copyWhole(in, to, mode, times);
    close(in);
    if (failed.error != 0) failWith(complaintFor(failed.error, failed.making));
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string copiedLine(int count) {
    std::string number = std::to_string(count);
    std::string line(text::kCopiedStart);
    line.append(number.size() < 10 ? 10 - number.size() : 0, ' ');
    line += number;
    line += text::kCopiedEnd;
    return lineOf(line);
}

// The regular files of a folder, for a copy whose source is a folder.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string path = joined(folder, e->d_name);
            struct stat st;
            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// --- del --------------------------------------------------------------------------------------

void deleteName(Interpreter& shell, std::string_view argument, bool quiet) {
    Resolved name = hostName(argument);
    struct stat st = name.entry;
    if (!name.found && lstat(name.host.c_str(), &st) != 0) {
        fail(std::string(text::kCouldNotFind) + winnames::windowsPath(absolutePath(name.host)));
    }
    // A link goes as a link, whatever it leads to: never the files of a folder it names.
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        if (unlink(name.host.c_str()) != 0) failWith(complaintFor(errno));
        return;
    }
    // A folder: its files go, after a question, as on Windows; its folders stay.
    std::string shown = winnames::windowsPath(absolutePath(name.host)) + "\\*";
    if (!quiet && !confirmed(shown)) return;
    for (const std::string& file : filesIn(name.host)) {
        std::string path = joined(name.host, file);
        shell.attempt([&] {
            if (unlink(path.c_str()) != 0) failWith(complaintFor(errno));
        });
    }
}

// --- rd ---------------------------------------------------------------------------------------

// Empties the folder open as fd. Links are removed as links: nothing outside the tree is
// touched. Whatever cannot be removed is named and the rest goes on.
void removeContents(Interpreter& shell, int fd, const std::string& shownPath) {
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    for (const std::string& n : names) {
        std::string shown = shownPath + "\\" + winnames::listingName(n);
        struct stat st;
        if (fstatat(dirfd(d), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        int flags = 0;
        if (S_ISDIR(st.st_mode)) {
            int child =
                openat(dirfd(d), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) removeContents(shell, child, shown);
            flags = AT_REMOVEDIR;
        }
        if (unlinkat(dirfd(d), n.c_str(), flags) != 0) {
            int error = errno;
            shell.complain(shown + " - " + std::string(complaintFor(error)));
        }
    }
    closedir(d);
}

// Windows keeps the current folder open, so neither it nor a folder above it can go.
bool holdsCurrentFolder(const std::string& host) {
    char real[PATH_MAX];
    if (realpath(host.c_str(), real) == nullptr) return false;
    std::string folder = currentFolder();
    std::string_view r = real;
    return folder == r || (folder.size() > r.size() && folder.compare(0, r.size(), r) == 0 &&
                           (r == "/" || folder[r.size()] == '/'));
}

void removeFolder(Interpreter& shell, std::string_view argument, bool tree, bool quiet) {
    Resolved name = hostName(argument);
    struct stat st;
    if (lstat(name.host.c_str(), &st) != 0) failWith(text::kFileNotFound);
    if (S_ISLNK(st.st_mode)) {
        // A link to a folder goes as a link, as a junction does on Windows.
        if (!isFolder(name.host)) failWith(text::kInvalidFolderName);
        if (unlink(name.host.c_str()) != 0) failWith(complaintFor(errno));
        return;
    }
    if (!S_ISDIR(st.st_mode)) failWith(text::kInvalidFolderName);
    if (tree && !quiet && !confirmed(unquoted(argument))) return;
    if (tree) {
        int fd = open(name.host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) removeContents(shell, fd, winnames::windowsPath(absolutePath(name.host)));
    }
    if (holdsCurrentFolder(name.host)) failWith(text::kInUse);
    if (rmdir(name.host.c_str()) != 0) failWith(complaintFor(errno));
}

}  // namespace

int md(Interpreter& shell, std::string_view arguments) {
    std::vector<std::string> names = splitArguments(arguments);
    if (names.empty()) failWith(text::kSyntax);
    int level = 0;
    for (const std::string& n : names) {
        bool made = false;
        if (!shell.attempt([&] { made = makeFolder(shell, n); }) || !made) level = 1;
    }
    return level;
}

int copy(Interpreter& shell, std::string_view arguments) {
    std::string switches;
    std::vector<std::string> names = namesAndSwitches(arguments, "abdlnvyz", switches);
    if (names.empty() || names.size() > 2) failWith(text::kSyntax);
    Resolved source = hostName(names[0]);
    struct stat st;
    if (stat(source.host.c_str(), &st) != 0) failWith(text::kFileNotFound);
    // A device, a pipe or a socket is no file to copy.
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) failWith(text::kFileNotFound);
    bool manySources = S_ISDIR(st.st_mode);

    std::string intoFolder;  // "" is the current folder
    std::string intoFile;
    if (names.size() == 2) {
        Resolved target = hostName(names[1]);
        if (isFolder(target.host)) {
            intoFolder = target.host;
        } else if (target.endsInSeparator || manySources) {
            shell.complain(text::kPathNotFound);
            say(copiedLine(0));
            return 1;
        } else {
            intoFile = target.host;
        }
    }

    std::vector<std::string> files;
    if (manySources) {
        for (const std::string& f : filesIn(source.host)) files.push_back(joined(source.host, f));
    } else {
        files.push_back(source.host);
    }
    int copied = 0;
    bool refused = false;
    for (const std::string& from : files) {
        std::string base = baseOf(from);
        std::string to = intoFile;
        if (to.empty()) {
            // Into a folder the file keeps its name; a file there of that name in another
            // letter case is the one replaced, as Windows sees the two as one.
            to = joined(intoFolder, winnames::findEntry(intoFolder, base).value_or(base));
        }
        if (manySources) say(lineOf(unquoted(names[0]) + "\\" + winnames::listingName(base)));
        if (sameFile(from, to)) {
            shell.complain(text::kOntoItself);
            refused = true;
            continue;
        }
        if (shell.attempt([&] { copyFile(from, to); })) ++copied;
    }
    say(copiedLine(copied));
    return copied == static_cast<int>(files.size()) && !refused ? 0 : 1;
}

int del(Interpreter& shell, std::string_view arguments) {
    std::string switches;
    std::vector<std::string> names = namesAndSwitches(arguments, "afpqs", switches);
    if (names.empty()) failWith(text::kSyntax);
    bool quiet = switches.find('q') != std::string::npos;
    int level = 0;
    for (const std::string& n : names) {
        if (!shell.attempt([&] { deleteName(shell, n, quiet); })) level = 1;
    }
    return level;
}

int rd(Interpreter& shell, std::string_view arguments) {
    std::string switches;
    std::vector<std::string> names = namesAndSwitches(arguments, "qs", switches);
    if (names.empty()) failWith(text::kSyntax);
    bool tree = switches.find('s') != std::string::npos;
    bool quiet = switches.find('q') != std::string::npos;
    int level = 0;
    for (const std::string& n : names) {
        if (!shell.attempt([&] { removeFolder(shell, n, tree, quiet); })) level = 1;
    }
    return level;
}

int cd(Interpreter&, std::string_view arguments) {
    std::string_view rest = trimmed(arguments);
    if (rest.size() >= 2 && rest[0] == '/' && (rest[1] | 0x20) == 'd' &&
        (rest.size() == 2 || isDelimiter(rest[2]))) {
        rest = trimmed(rest.substr(2));  // one drive here: /d changes nothing more
    }
    std::string folder(trimmed(unquoted(rest)));
    if (folder.empty()) {
        say(lineOf(winnames::windowsPath(currentFolder())));
        return 0;
    }
    Resolved name = hostName(folder);
    struct stat st;
    if (stat(name.host.c_str(), &st) != 0) failWith(text::kPathNotFound);
    if (!S_ISDIR(st.st_mode)) failWith(text::kInvalidFolderName);
    if (chdir(name.host.c_str()) != 0) failWith(complaintFor(errno, true));
    return 0;
}

}  // namespace tolvandrick::hostcmd::verbs
