#include "hostcmd/file_copy.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/file_record.h"
#include "platform/posix/record_file.h"

namespace tolvandrick::hostcmd {
namespace {

constexpr std::string_view kTemporaryMark = ".tolvandrick-copy-";

int openUnnamedFile(const char* folder, mode_t mode) {
    return open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name no file has yet, as mkstemp makes them.
std::string freshName(const std::string& start) {
    constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto pid = static_cast<unsigned>(getpid());
        for (std::size_t i = 0; i < sizeof random; ++i) {
            random[i] = static_cast<unsigned char>(pid >> (i * 5));
        }
    }
    std::string name = start;
    for (unsigned char r : random) name += kLetters[r % kLetters.size()];
    return name;
}

// The named new file, in the record while it is there.
class TemporaryName {
  public:
    TemporaryName() = default;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() { forget(); }

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // Recorded before it is made, so that no kill can leave it unknown.
    void choose(const std::string& start) {
        forget();
        path_ = freshName(start);
        std::string folder = folderOf(path_);
        if (folder.front() != '/') {
            if (char* current = getcwd(nullptr, 0)) {
                folder = std::string(current) + (folder == "." ? "" : "/" + folder);
                std::free(current);
            }
        }
        struct stat st;
        if (stat(folder.c_str(), &st) != 0) return;
        entry_ = record::Entry{};
        entry_.kind = record::Kind::kTemporary;
        entry_.owner = posix::filerecord::thisProcess();
        entry_.folderIdentity = posix::filerecord::identityOf(st);
        entry_.folderPath = folder;
        entry_.name = baseOf(path_);
        recorded_ = posix::filerecord::update(
            [this](std::string_view current) {
                std::vector<record::Entry> entries = record::parse(current);
                entries.push_back(entry_);
                return record::text(entries);
            },
            false);
    }
    // Gone, or taken over by the target's name: out of the record.
    void forget() {
        if (recorded_) {
            posix::filerecord::update(
                [this](std::string_view current) {
                    std::vector<record::Entry> entries = record::parse(current);
                    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                                 [this](const record::Entry& e) {
                                                     return e.kind == record::Kind::kTemporary &&
                                                            e.owner == entry_.owner &&
                                                            e.folderPath == entry_.folderPath &&
                                                            e.name == entry_.name;
                                                 }),
                                  entries.end());
                    return record::text(entries);
                },
                false);
        }
        recorded_ = false;
        path_.clear();
    }

  private:
    std::string path_;
    record::Entry entry_;
    bool recorded_ = false;
};

// Every byte of in into out: 0, or the error number of the read or the write that failed.
int pump(int in, int out, const CopyCalls& calls) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = calls.read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = calls.write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return w < 0 ? errno : EIO;
            done += w;
        }
    }
}

}  // namespace

const CopyCalls& systemCopyCalls() {
    static const CopyCalls calls{::read,          ::write,  ::fsync, ::close,
                                 openUnnamedFile, ::linkat, ::rename};
    return calls;
}

CopyFailure copyWhole(int in, const std::string& to, mode_t mode, const struct timespec times[2],
                      const CopyCalls& calls) {
    const std::string folder = folderOf(to);
    TemporaryName named;
    int out = -1;
    // An unnamed file is named once whole through /proc, which must be there to name it.
    if (access("/proc/self/fd", F_OK) == 0) {
        out = calls.openUnnamed(folder.c_str(), mode);
        if (out < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return {errno, true};
        }
    }
    if (out < 0) {
        for (int attempt = 0; out < 0 && attempt < 8; ++attempt) {
            named.choose((folder == "." ? std::string() : folder + "/") +
                         std::string(kTemporaryMark));
            out = open(named.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (out < 0 && errno != EEXIST) break;
        }
        if (out < 0) return {errno, true};
    }
    fchmod(out, mode);  // whatever the umask
    int error = pump(in, out, calls);
    // The copy keeps the time the source was last written, as on Windows.
    futimens(out, times);
    // On the disk before it replaces the old file, which a power loss must not leave empty.
    if (error == 0 && calls.fsync(out) != 0) error = errno;
    bool linkedAsTarget = false;
    if (error == 0 && named.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(out);
        if (calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            linkedAsTarget = true;
        } else if (errno != EEXIST) {
            error = errno;
        } else {
            // The target is there: the new file gets a name of its own beside it, then takes
            // the target's.
            named.choose(to + std::string(kTemporaryMark));
            if (calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.path().c_str(),
                             AT_SYMLINK_FOLLOW) != 0) {
                error = errno;
                named.forget();
            }
        }
    }
    if (calls.close(out) != 0 && error == 0) error = errno;
    if (error == 0 && !named.empty() && calls.rename(named.path().c_str(), to.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        if (linkedAsTarget) unlink(to.c_str());  // made just now: nothing was there
        if (!named.empty()) unlink(named.path().c_str());
        return {error, false};
    }
    return {};
}

}  // namespace tolvandrick::hostcmd
