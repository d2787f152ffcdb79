#include "platform/posix/folder_watch.h"

#include <dirent.h>
#include <sys/inotify.h>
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
    read_.clear();
    bits_.reset();
    lastAnswered_.clear();
}

void FolderWatch::forgetAll() {
    read_.clear();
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
                if (event.wd >= 0 && static_cast<std::size_t>(event.wd) < read_.size()) {
                    read_[static_cast<std::size_t>(event.wd)] = false;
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

// The folder's entries into the filter, once its watch reports what comes after.
bool FolderWatch::read(int watch, const std::string& hostFolder) {
    DIR* dir = opendir(hostFolder.empty() ? "." : hostFolder.c_str());
    if (dir == nullptr) return false;
    while (dirent* entry = readdir(dir)) note(watch, entry->d_name);
    closedir(dir);
    const auto index = static_cast<std::size_t>(watch);
    if (read_.size() <= index) read_.resize(index + 1, false);
    read_[index] = true;
    return true;
}

bool FolderWatch::knownWithoutTwin(const std::string& hostFolder, std::string_view name) {
    if (fd_ < 0) return false;
    // Asked by path every time: whatever folder the path leads to now is the one meant.
    const int watch =
        inotify_add_watch(fd_, hostFolder.empty() ? "." : hostFolder.c_str(), kWatchMask);
    if (watch < 0) return false;
    takeReports();
    const auto index = static_cast<std::size_t>(watch);
    if ((index >= read_.size() || !read_[index]) && !read(watch, hostFolder)) return false;
    if (mayHold(watch, name)) return false;
    lastAnswered_ = winnames::inFolder(hostFolder, name);
    return true;
}

std::string FolderWatch::takeLastAnswered() {
    std::string answered;
    answered.swap(lastAnswered_);
    return answered;
}

}  // namespace tolvandrick::posix
