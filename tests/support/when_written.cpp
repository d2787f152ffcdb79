// when_written READY FOLDER NAME TEXT DELAY ACTION...: watches FOLDER until a file NAME (ASCII
// letter case aside) is written there and closed holding TEXT, then, DELAY milliseconds later,
// does ACTION once and ends with its status; it writes READY (a file) once it watches, and gives
// up with status 1 after a minute. A signal to a child that no longer lives ends with status 3.
//   run COMMAND...              runs the command
//   fill FILE                   writes FILE until its disk is full
//   signal SIGNAL PID           the signal (a number) to PID; -PID: its process group
//   signal-child SIGNAL PID     the signal to the child PID has (waited for a moment)
//   signal-named SIGNAL COMM VARIABLE=VALUE
//                               the signal to the process named COMM whose environment holds
//                               VARIABLE=VALUE (a Windows child under Wine, whose Unix parent is
//                               not the program), waited for a moment
// A test helper: the interruptions of the scenarios land the moment the program hands a command
// to the interpreter (the runner writes each one into Open.bat), not some time around it.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Polls for up to two seconds: the child may not have started yet, and may live a millisecond,
// so one that has ended between being found and the signal is looked for anew (the program
// starts the next). 0 once signalled, 3 where none was found (the last child had ended, and the
// program started no other), 1 where the signal failed otherwise.
template <typename Find>
int signalFound(Find find, int signal) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (pid_t pid = find()) {
            if (kill(pid, signal) == 0) return 0;
            if (errno != ESRCH) {
                std::perror("when_written: kill");
                return 1;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::fprintf(stderr, "when_written: no process to signal\n");
    return 3;
}

pid_t childOf(pid_t parent) {
    std::istringstream children(contents("/proc/" + std::to_string(parent) + "/task/" +
                                         std::to_string(parent) + "/children"));
    pid_t child = 0;
    children >> child;
    return child;
}

pid_t processNamed(const std::string& comm, const std::string& variable) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return 0;
    pid_t found = 0;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        const std::string base = "/proc/" + std::string(entry->d_name);
        std::string name = contents(base + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        if (name != comm) continue;
        const std::string environment = contents(base + "/environ");
        std::size_t at = 0;
        while (at < environment.size()) {
            const std::size_t end = environment.find('\0', at);
            if (environment.compare(at, end - at, variable) == 0) found = pid;
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    closedir(proc);
    return found;
}

// At once, in this process: the disk is full before the program writes its next file.
int fill(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    static char zeros[65536];
    while (write(fd, zeros, sizeof zeros) > 0) {
    }
    close(fd);
    return 0;
}

int act(char** action, int count) {
    const std::string what = action[0];
    if (what == "fill" && count >= 2) return fill(action[1]);
    if (what == "run" && count >= 2) {
        execvp(action[1], action + 1);
        std::perror("when_written: run");
        return 1;
    }
    if (count < 3) return 2;
    const int signal = std::atoi(action[1]);
    if (what == "signal") {
        if (kill(static_cast<pid_t>(std::atol(action[2])), signal) == 0) return 0;
        std::perror("when_written: kill");
        return 1;
    }
    if (what == "signal-child") {
        const auto parent = static_cast<pid_t>(std::atol(action[2]));
        return signalFound([&] { return childOf(parent); }, signal);
    }
    if (what == "signal-named" && count >= 4) {
        return signalFound([&] { return processNamed(action[2], action[3]); }, signal);
    }
    return 2;
}

// A file of the folder closed after writing: its name, and what it held then.
struct Written {
    std::string name;
    std::string bytes;
};

std::string readAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n <= 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

// The name of the file an event's descriptor holds, deleted since or not.
std::string nameOf(int fd) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), path, sizeof path);
    if (n <= 0) return {};
    std::string name(path, static_cast<std::size_t>(n));
    const std::string deleted = " (deleted)";
    if (name.size() > deleted.size() &&
        name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0) {
        name.resize(name.size() - deleted.size());
    }
    return name.substr(name.rfind('/') + 1);
}

// Watches the folder's files as they are closed after writing. With fanotify (the right to it
// comes with root, as the small disks of the scenarios do) each event holds the file itself, so
// what it held is read even after the interpreter has run and deleted it and the program has
// written the next command under the same name. Without that right, inotify names the file only,
// and it is read by its name, which a fast interpreter may have replaced by then.
class Watch {
  public:
    explicit Watch(const std::string& folder) : folder_(folder) {
        fd_ = fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
        if (fd_ >= 0) {
            if (fanotify_mark(fd_, FAN_MARK_ADD, FAN_CLOSE_WRITE | FAN_EVENT_ON_CHILD, AT_FDCWD,
                              folder.c_str()) == 0) {
                return;
            }
            close(fd_);
        }
        fanotify_ = false;
        fd_ = inotify_init1(IN_CLOEXEC);
        if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    bool watching() const { return fd_ >= 0; }

    // The files written since the last call, waiting up to a second for one.
    std::vector<Written> next() {
        std::vector<Written> written;
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) return written;
        alignas(fanotify_event_metadata) alignas(inotify_event) char buffer[65536];
        ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) return written;
        if (fanotify_) {
            for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
                 FAN_EVENT_OK(event, n); event = FAN_EVENT_NEXT(event, n)) {
                if (event->fd < 0) continue;
                written.push_back({nameOf(event->fd), readAll(event->fd)});
                close(event->fd);
            }
            return written;
        }
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->len == 0) continue;
            written.push_back({event->name, contents(folder_ + "/" + event->name)});
        }
        return written;
    }

  private:
    std::string folder_;
    bool fanotify_ = true;
    int fd_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: when_written READY FOLDER NAME TEXT DELAY ACTION...\n");
        return 2;
    }
    const std::string folder = argv[2];
    const std::string name = argv[3];
    const std::string text = argv[4];
    const auto delay = std::chrono::milliseconds(std::atol(argv[5]));
    Watch watch(folder);
    if (!watch.watching()) {
        std::perror("when_written: fanotify and inotify");
        return 2;
    }
    std::ofstream(argv[1]) << "ready\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const Written& file : watch.next()) {
            if (!sameName(file.name, name) || file.bytes.find(text) == std::string::npos) {
                continue;
            }
            std::this_thread::sleep_for(delay);
            return act(argv + 6, argc - 6);
        }
    }
    std::fprintf(stderr, "when_written: %s never held %s\n", name.c_str(), text.c_str());
    return 1;
}
