/*
 * Keeps one small record that running copies of the program share, and answers questions about
 * processes, files and folders of the host. A change passes through update: it finds the folder,
 * takes the lock, reads the whole content, lets the caller's function turn it into the next
 * content and swaps that in by a rename. Reading takes the same lock. The host functions at the
 * end either forward to this inner part or turn the program's names into host paths and look at
 * the disk with them.
 */
#include "platform/posix/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/ascii.h"
#include "platform/file_record.h"
#include "platform/files.h"
#include "platform/posix/profile_folder.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {
namespace posix::filerecord {
namespace {

constexpr const char* kRecordName = "WorkingFiles.record";
// It lies in the record's own folder, since a rename replaces a file in one step only within one
// file system.
constexpr const char* kNewRecordName = "WorkingFiles.record.new";
constexpr const char* kLockName = "WorkingFiles.lock";
// The lock is held for one read and one write of a small file: a copy that does not get it in
// this time is stopped or stuck, and the record is left as it is.
constexpr int kLockTries = 200;
// With 200 tries, a copy waits about 2 seconds (200 x 10 ms) before it gives up.
constexpr int kLockPauseMilliseconds = 10;

constexpr std::string_view kBelowProfile[] = {"Application Data", "Vantoq", "Tolvandrick"};

std::string withName(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

// The data directory, each of its folders made as md would make it when makePlace.
std::string placeOfRecord(bool makePlace) {
    const std::optional<std::string> profile = winnames::userProfile();
    if (!profile) return {};
    std::string name = *profile;
    std::string host;
    // The name grows by one folder a pass and is resolved again each time, so a folder made in one
    // pass is there as the parent in the next. Without makePlace the first missing folder ends the
    // search with "".
    for (std::string_view below : kBelowProfile) {
        name += '\\';
        name += below;
        const winnames::Resolved folder = winnames::resolve(name);
        if (!folder.ok()) return {};
        struct stat st;
        if (stat(folder.host.c_str(), &st) != 0) {
            if (!makePlace || mkdir(folder.host.c_str(), 0777) != 0) return {};
        } else if (!S_ISDIR(st.st_mode)) {
            return {};
        }
        host = folder.host;
    }
    return host;
}

// A lock of the record's own, never removed, so that every copy locks one and the same file.
class RecordLock {
  public:
    // The constructor reports no failure itself: the file may not open or the lock may stay with
    // another copy, so a caller must ask held() before it touches the record.
    explicit RecordLock(const std::string& folder) {
        fd_ = open(withName(folder, kLockName).c_str(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd_ < 0) return;
        for (int i = 0; i < kLockTries; ++i) {
            if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            // EWOULDBLOCK means that another holder has the lock, which is worth waiting for;
            // other errors except an interruption would not pass with time.
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            poll(nullptr, 0, kLockPauseMilliseconds);
        }
    }
    ~RecordLock() {
        if (fd_ >= 0) close(fd_);  // the lock goes with it
    }
    // A copy would close the same descriptor a second time, and with the first close the lock
    // would be gone.
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// The record as it stands: "" when there is none; nothing when it cannot be read.
std::optional<std::string> contentOf(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO of this name; the check for a regular file
    // then turns it down.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    // Read up to the end of the file, not by st_size: the /proc files that startTimeOf reads
    // through here give their size as 0.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes;
}

// One write may take fewer bytes than it was given, so the rest is offered again; a write of 0
// counts as failure, or the loop could spin.
bool writeWhole(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Into a new file, on the disk before it takes the record's name.
bool replaceRecord(const std::string& folder, std::string_view bytes) {
    const std::string fresh = withName(folder, kNewRecordName);
    // A file left by a replacement that was cut short would make O_EXCL fail. Removing it relies
    // on the caller holding the lock: otherwise it could be another copy's file in the making.
    unlink(fresh.c_str());
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool whole = writeWhole(fd, bytes) && fsync(fd) == 0;
    // close stands first so that it runs even after a failed write. Until the rename succeeds the
    // old record is untouched.
    whole = close(fd) == 0 && whole;
    whole = whole && rename(fresh.c_str(), withName(folder, kRecordName).c_str()) == 0;
    if (!whole) unlink(fresh.c_str());
    return whole;
}

// Field 22 of /proc/PID/stat, the time the process started, in clock ticks since the boot.
std::uint64_t startTimeOf(std::uint64_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const std::optional<std::string> stat = contentOf(path);
    if (!stat) return 0;
    // The second field is the command's name in parentheses, which may itself hold spaces and
    // parentheses, so fields are counted from the last ")". In "7 (a b) S 1 ..." that is at 6, and
    // the state "S" at 8. From there 19 passes, each skipping one field, lead to field 22. A
    // result of 0 means that the time is not known.
    const std::size_t end = stat->rfind(')');
    if (end == std::string::npos) return 0;
    std::size_t at = end + 2;  // the third field, the state
    for (int field = 3; field < 22 && at < stat->size(); ++field) {
        at = stat->find(' ', at);
        if (at == std::string::npos) return 0;
        ++at;
    }
    return std::strtoull(stat->c_str() + at, nullptr, 10);
}

}  // namespace

std::string dataDirectory() {
    return placeOfRecord(false);
}

// Device 0 becomes 1 and device 2049 becomes 2050. Identities to be compared must all be made
// here, as one with the bare st_dev would be off by one.
record::Identity identityOf(const struct stat& st) {
    // An inode of 0 names nothing on Linux; a device of 0 is the first one of its kind.
    return {static_cast<std::uint64_t>(st.st_dev) + 1, static_cast<std::uint64_t>(st.st_ino)};
}

record::Process thisProcess() {
    const auto pid = static_cast<std::uint64_t>(getpid());
    return {pid, startTimeOf(pid)};
}

bool runs(const record::Process& process) {
    // To kill, 0 and negative numbers mean process groups, and an id above INT32_MAX could turn
    // negative in pid_t.
    if (process.id == 0 || process.id > static_cast<std::uint64_t>(INT32_MAX)) return false;
    // Signal 0 sends nothing and just tests for the process; EPERM means it exists but belongs to
    // another user.
    if (kill(static_cast<pid_t>(process.id), 0) != 0 && errno != EPERM) return false;
    const std::uint64_t started = startTimeOf(process.id);
    // Ids are used again, so the start time must match too: recorded 5000 and now 8000 is another
    // process. When either time is unknown, the process counts as running.
    return process.started == 0 || started == 0 || started == process.started;
}

// The change function gets "" for a record not yet there, and runs with the lock held. It must not
// call update or read itself: their second open of the lock file would conflict with this one,
// wait out the tries and fail. An unchanged content is a success without a write.
bool update(const std::function<std::string(std::string_view)>& change, bool makePlace) {
    const std::string folder = placeOfRecord(makePlace);
    if (folder.empty()) return false;
    const RecordLock lock(folder);
    if (!lock.held()) return false;
    const std::optional<std::string> current = contentOf(withName(folder, kRecordName));
    if (!current) return false;
    const std::string next = change(*current);
    if (next == *current) return true;
    return replaceRecord(folder, next);
}

// A missing data directory gives nothing, while a directory without a record gives "".
std::optional<std::string> read() {
    const std::string folder = placeOfRecord(false);
    if (folder.empty()) return std::nullopt;
    const RecordLock lock(folder);
    if (!lock.held()) return std::nullopt;
    return contentOf(withName(folder, kRecordName));
}

}  // namespace posix::filerecord

namespace {

// The host path of a name of the working folder, and what lstat tells of it.
bool entryStat(std::string_view programName, std::string& host, struct stat& st) {
    // A NUL inside the name would end the C string early, and lstat would look at a different
    // file.
    if (programName.empty() || programName.find('\0') != std::string_view::npos) return false;
    host = hostFileName(programName);
    return !host.empty() && lstat(host.c_str(), &st) == 0;
}

std::string baseName(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

// "a.txt" gives ".", "/a.txt" gives "/" and "x/a.txt" gives "x".
std::string folderOf(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

// The folder is a host path taken as it is; just the name is converted. "/tmp" and "/" both end in
// a single slash before the name. An empty result means no path, which callers must check.
std::string pathIn(std::string_view folderPath, std::string_view name) {
    const std::optional<std::string> host = winnames::hostSpellingOf(name);
    if (!host || folderPath.empty()) return {};
    std::string path(folderPath);
    if (path.back() != '/') path += '/';
    return path + *host;
}

}  // namespace

record::Process hostThisProcess() {
    return posix::filerecord::thisProcess();
}

bool hostProcessRuns(const record::Process& process) {
    return posix::filerecord::runs(process);
}

FolderFacts hostWorkingFolderFacts() {
    FolderFacts facts;
    struct stat st;
    if (stat(".", &st) == 0) facts.identity = posix::filerecord::identityOf(st);
    // getcwd given a null buffer allocates one, which has to be freed here.
    if (char* folder = getcwd(nullptr, 0)) {
        facts.path = folder;
        std::free(folder);
    }
    return facts;
}

std::optional<FileFacts> hostPlainFileFacts(std::string_view programName) {
    std::string host;
    struct stat st;
    // entryStat uses lstat, so a symbolic link is no plain file here, even when it leads to one.
    if (!entryStat(programName, host, st) || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileFacts{winnames::inCp936(baseName(host)), posix::filerecord::identityOf(st),
                     static_cast<std::uint64_t>(st.st_size)};
}

// A case-sensitive folder can hold "A.TXT" and "a.txt" side by side; both are returned, in the
// order the directory gives them.
std::vector<std::string> hostSpellingsOf(std::string_view programName) {
    std::vector<std::string> spellings;
    const std::string host = hostFileName(programName);
    if (host.empty()) return spellings;
    const std::string base = baseName(host);
    DIR* dir = opendir(folderOf(host).c_str());
    if (dir == nullptr) return spellings;
    while (dirent* entry = readdir(dir)) {
        if (ascii::equalIgnoringCase(entry->d_name, base)) {
            spellings.push_back(winnames::inCp936(entry->d_name));
        }
    }
    closedir(dir);
    return spellings;
}

std::optional<std::uint64_t> hostFileDigest(std::string_view programName) {
    if (programName.empty()) return std::nullopt;
    const int fd =
        open(hostFileName(programName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    record::Digest digest;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        digest.add(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    close(fd);
    // The loop leaves n at 0 at the end of the file and negative after a read error; a digest of
    // half a file must not be returned.
    if (n < 0) return std::nullopt;
    return digest.value();
}

std::string hostNameOnDisk(std::string_view programName) {
    const winnames::Resolved resolved = winnames::resolve(programName);
    // With nothing on the disk to take the spelling from, the last part of the name is returned as
    // given: "A\B.TXT" gives "B.TXT".
    if (!resolved.ok() || resolved.missing) {
        std::string_view name = programName;
        const std::size_t separator = name.find_last_of("\\/");
        return std::string(separator == std::string_view::npos ? name : name.substr(separator + 1));
    }
    return winnames::inCp936(baseName(resolved.host));
}

bool hostEntryIn(std::string_view folderPath, std::string_view name) {
    const std::string path = pathIn(folderPath, name);
    struct stat st;
    // lstat also finds folders, and links whose target is gone: the name is taken either way.
    return !path.empty() && lstat(path.c_str(), &st) == 0;
}

// Folders and symbolic links are left alone, and a file that is absent or cannot be removed is
// passed over without a report.
void hostRemovePlainFileIn(std::string_view folderPath, std::string_view name) {
    const std::string path = pathIn(folderPath, name);
    struct stat st;
    if (!path.empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        unlink(path.c_str());
    }
}

bool hostUpdateRecord(const std::function<std::string(std::string_view)>& change, bool makePlace) {
    return posix::filerecord::update(change, makePlace);
}

std::optional<std::string> hostReadRecord() {
    return posix::filerecord::read();
}

}  // namespace tolvandrick
