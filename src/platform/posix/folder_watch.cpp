#include "platform/posix/folder_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/ascii.h"

namespace tolvandrick::posix {
namespace {

// 2^21 bits (256 KiB, its pages touched only as names come) and six probes a name: a build
// of a hundred thousand folders leaves well under one name in a thousand wrongly "perhaps".
constexpr std::size_t kBits = std::size_t{1} << 21;
constexpr std::size_t kWords = kBits / 64;
constexpr int kProbes = 6;

constexpr std::uint32_t kReported = IN_CREATE | IN_MOVED_TO;
constexpr std::uint32_t kWatchMask = kReported | IN_ONLYDIR;

std::uint64_t mixed(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// The name in ASCII lower case, byte by byte as every look-up here compares, with its
// folder's watch.
std::uint64_t keyOf(int watch, std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL ^ mixed(static_cast<std::uint64_t>(watch));
    for (char c : name) {
        hash ^= static_cast<unsigned char>(ascii::lowercase(c));
        hash *= 0x100000001b3ULL;
    }
    return mixed(hash);
}

// The disks on which the kernel itself reports every change of a folder, whoever makes it: local
// ones. A network disk (NFS, SMB, FUSE) reports only what this machine did, and an overlay not
// what is done to its layers underneath, so nothing is known of their folders.
// The kernel's numbers of the disks (linux/magic.h, which not every C library's headers bring).
constexpr long kExt4 = 0xEF53;  // ext2 and ext3 too
constexpr long kXfs = 0x58465342;
constexpr long kBtrfs = 0x9123683E;
constexpr long kF2fs = 0xF2F52010;
constexpr long kTmpfs = 0x01021994;
constexpr long kRamfs = 0x858458F6;
constexpr long kZfs = 0x2FC12FC1;
constexpr long kFat = 0x4D44;
constexpr long kExfat = 0x2011BAB0;
// The folder's attribute flags (linux/fs.h): FS_IOC_GETFLAGS, FS_CASEFOLD_FL.
constexpr unsigned long kGetFlags = _IOR('f', 1, long);
constexpr int kCaseFolding = 0x40000000;

bool reportsEveryChange(const struct statfs& disk) {
    for (long kind : {kExt4, kXfs, kBtrfs, kF2fs, kTmpfs, kRamfs, kZfs}) {
        if (static_cast<long>(disk.f_type) == kind) return true;
    }
    return false;
}

// A disk or folder that finds names without regard to letter case itself (FAT, exFAT, an ext4
// or f2fs folder with case folding): a name missing there as written has no twin either.
// glibc takes an ioctl's request as unsigned long, musl as int; the kernel reads 32 bits of it.
template <typename Request>
int askFlags(int (*call)(int, Request, ...), int folder, int& flags) {
    return call(folder, static_cast<Request>(kGetFlags), &flags);
}

bool foldsLetterCase(int folder, const struct statfs& disk) {
    const auto kind = static_cast<long>(disk.f_type);
    if (kind == kFat || kind == kExfat) return true;
    if (kind != kExt4 && kind != kF2fs) return false;
    int flags = 0;
    return askFlags(&ioctl, folder, flags) == 0 && (flags & kCaseFolding) != 0;
}

template <typename Probe>
void forEachProbe(std::uint64_t key, Probe probe) {
    const std::uint64_t step = (key >> 32) | 1;
    for (int i = 0; i < kProbes; ++i) probe((key + static_cast<std::uint64_t>(i) * step) % kBits);
}

}  // namespace

void FolderWatch::FreeBits::operator()(std::uint64_t* bits) const {
    std::free(bits);  // NOLINT(cppcoreguidelines-no-malloc): calloc's untouched zero pages
}

FolderWatch::~FolderWatch() {
    end();
}

bool FolderWatch::begin() {
    if (fd_ >= 0) return true;
    // calloc, not new[]: a block this large comes as zero pages the process touches only where
    // a bit is set, so the program's memory does not grow by all of it.
    bits_.reset(static_cast<std::uint64_t*>(std::calloc(kWords, sizeof(std::uint64_t))));
    if (!bits_) return false;
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) bits_.reset();
    return fd_ >= 0;
}

void FolderWatch::end() {
    if (fd_ >= 0) close(fd_);  // every watch goes with it
    fd_ = -1;
    known_.clear();
    bits_.reset();
    lastAnswered_.clear();
}

void FolderWatch::forgetAll() {
    known_.clear();
    std::memset(bits_.get(), 0, kWords * sizeof(std::uint64_t));
}

void FolderWatch::note(int watch, std::string_view name) {
    forEachProbe(keyOf(watch, name),
                 [&](std::uint64_t bit) { bits_[bit / 64] |= std::uint64_t{1} << (bit % 64); });
}

bool FolderWatch::mayHold(int watch, std::string_view name) const {
    bool all = true;
    forEachProbe(keyOf(watch, name),
                 [&](std::uint64_t bit) { all = all && (bits_[bit / 64] >> (bit % 64) & 1) != 0; });
    return all;
}

// Every report queued so far. Lost reports make everything unknown again.
void FolderWatch::takeReports() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // EAGAIN: no more
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                forgetAll();
            } else if ((event.mask & IN_IGNORED) != 0) {
                if (event.wd >= 0 && static_cast<std::size_t>(event.wd) < known_.size()) {
                    known_[static_cast<std::size_t>(event.wd)] = Known::kUnread;
                }
            } else if ((event.mask & kReported) != 0 && event.len > 0) {
                note(event.wd, std::string_view(name, strnlen(name, event.len)));
            }
        }
        // A read takes every report that fits: room left for the longest means none was left.
        if (static_cast<std::size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer) {
            return;
        }
    }
}

// What the folder is known as: its entries in the filter, once its watch reports what comes
// after; or a folder that folds letter case itself; or one whose changes are not all reported.
FolderWatch::Known FolderWatch::read(int watch, const std::string& hostFolder) {
    const int fd =
        open(hostFolder.empty() ? "." : hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Known::kNothing;
    struct statfs disk {};
    Known known = Known::kNothing;
    const bool told = fstatfs(fd, &disk) == 0;
    if (told && foldsLetterCase(fd, disk)) {
        known = Known::kFoldsItself;
    } else if (told && reportsEveryChange(disk)) {
        if (DIR* dir = fdopendir(fd)) {
            while (dirent* entry = readdir(dir)) note(watch, entry->d_name);
            closedir(dir);
            known = Known::kListed;
        }
    }
    if (known != Known::kListed) close(fd);
    const auto index = static_cast<std::size_t>(watch);
    if (known_.size() <= index) known_.resize(index + 1, Known::kUnread);
    known_[index] = known;
    return known;
}

bool FolderWatch::knownWithoutTwin(const std::string& hostFolder, std::string_view name) {
    if (fd_ < 0) return false;
    // Asked by path every time: whatever folder the path leads to now is the one meant.
    const int watch =
        inotify_add_watch(fd_, hostFolder.empty() ? "." : hostFolder.c_str(), kWatchMask);
    if (watch < 0) return false;
    takeReports();
    const auto index = static_cast<std::size_t>(watch);
    Known known = index < known_.size() ? known_[index] : Known::kUnread;
    if (known == Known::kUnread) known = read(watch, hostFolder);
    if (known == Known::kNothing || (known == Known::kListed && mayHold(watch, name))) {
        return false;
    }
    lastAnswered_ = winnames::inFolder(hostFolder, name);
    return true;
}

std::string FolderWatch::takeLastAnswered() {
    std::string answered;
    answered.swap(lastAnswered_);
    return answered;
}

}  // namespace tolvandrick::posix
