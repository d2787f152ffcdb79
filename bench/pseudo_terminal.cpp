/*
 * Runs programs on pseudo-terminals of 80 by 22 and reads what they write. All output enters
 * through readSome, which also reaps ended children, answers cursor queries and appends the bytes
 * to seen_. The waiting methods loop over it: waitForEither searches seen_ from mark_, the end of
 * the last match, and waitForExit goes on until the Reaper holds the program's status. Successive
 * waits therefore match texts in the order they appear. DrainedTerminal instead has a thread that
 * reads and discards.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "failure.h"
#include "processes.h"
#include "stats.h"

extern char** environ;

namespace tolvandrick::bench {
namespace {

constexpr unsigned short kRows = 22;
constexpr unsigned short kColumns = 80;

void openTerminal(int& master, int& slave, char* name) {
    struct winsize size {};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (openpty(&master, &slave, name, nullptr, &size) != 0) {
        fail(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    }
}

// The pointers lead into the strings given, so these must outlive the result and stay unchanged;
// the closing null ends the list for posix_spawnp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

DrainedTerminal::DrainedTerminal() {
    openTerminal(master_, slave_, nullptr);
    reader_ = std::thread([this] {
        char buffer[4096];
        while (read(master_, buffer, sizeof buffer) > 0) {
        }
    });
}

DrainedTerminal::~DrainedTerminal() {
    close(slave_);  // the reader sees the end once no one holds the slave side
    reader_.join();
    // Closed only after the join, since the thread reads from this descriptor until then.
    close(master_);
}

PtyProgram::PtyProgram(const Launch& launch, Reaper& reaper) : reaper_(reaper) {
    int slave = -1;
    char name[128];
    openTerminal(master_, slave, name);
    // The child opens the slave side by name. A copy kept open here would count as a holder, and
    // the master would not report the end when the program exits.
    close(slave);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, master_);
    posix_spawn_file_actions_addopen(&actions, 0, name, O_RDWR, 0);  // becomes controlling
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The session is made before the file actions run, so the child already leads a session
    // without a terminal when it opens the slave as descriptor 0, and that open makes it the
    // controlling one.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> argv = launch.argv;
    std::vector<std::string> env = launch.environment;
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(env);
    int error = posix_spawnp(&pid_, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (error != 0) {
        fail(std::string("cannot start ") + argp[0] + ": " + std::strerror(error));
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
    // A pid already reaped may belong to another process by now, so it must not be killed. A
    // program still running is waited for here, not through the Reaper.
    if (pid_ > 0 && !ended_ && !reaper_.statusOf(pid_)) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    close(master_);
}

bool PtyProgram::waitFor(const std::string& text, double timeoutSeconds) {
    return waitForEither(text, {}, timeoutSeconds) == 1;
}

// The wanted text is looked for first and wins when a failure text is there too. Only a match of
// it moves mark_; after a 2, the same failure text can be found again by the next call.
int PtyProgram::waitForEither(const std::string& wanted, const std::vector<std::string>& failures,
                              double timeoutSeconds) {
    auto start = Clock::now();
    std::size_t keep = wanted.size();
    for (const auto& f : failures) keep = std::max(keep, f.size());
    std::size_t from = mark_;
    for (;;) {
        auto a = seen_.find(wanted, from);
        if (a != std::string::npos) {
            mark_ = a + wanted.size();
            return 1;
        }
        for (const auto& f : failures) {
            if (seen_.find(f, from) != std::string::npos) return 2;
        }
        // The last `keep` bytes are searched again, so that a text split between two reads is
        // still found. The search never goes back before mark_, or an old match would count twice.
        from = std::max(mark_, seen_.size() > keep ? seen_.size() - keep : 0);
        // Time is checked after the search, so the bytes of the last read still count. One read
        // may wait 200 ms, and the call can overrun its limit by about that much.
        if (secondsSince(start) > timeoutSeconds || !readSome(200)) return 0;
        trim(from);
    }
}

void PtyProgram::send(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) std::perror("write");
}

int PtyProgram::waitForExit() {
    for (;;) {
        // Reading goes on so that the program cannot block on a full terminal while it ends. The
        // result is ignored because the terminal may close before the status has been reaped.
        readSome(50);
        if (auto status = reaper_.statusOf(pid_)) {
            ended_ = true;
            return shellStatus(*status);
        }
    }
}

std::string PtyProgram::tail() const {
    return seen_.substr(seen_.size() > 800 ? seen_.size() - 800 : 0);
}

// False once the terminal has no writer left (the program has ended).
bool PtyProgram::readSome(int waitMs) {
    reaper_.reapAll();
    struct pollfd p {
        master_, POLLIN, 0
    };
    // A time-out or an interrupted poll says nothing about the program's end, so the caller may
    // try again.
    if (poll(&p, 1, waitMs) <= 0) return true;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
        seen_.append(buffer, static_cast<std::size_t>(n));
        // The program asks where the cursor is before its first screen, as a terminal would
        // answer: unanswered, it would wait a while before it went on.
        const std::string_view chunk(buffer, static_cast<std::size_t>(n));
        for (std::size_t at = chunk.find("\x1b[6n"); at != std::string_view::npos;
             at = chunk.find("\x1b[6n", at + 1)) {
            send("\x1b[1;1R");
        }
        return true;
    }
    // EAGAIN means that there was nothing to read after all. Any other failure, such as the EIO
    // Linux gives once the slave side has no holder, counts as the end.
    return n < 0 && errno == EAGAIN;
}

// Keeps the tail only: a 10,000-folder build repaints its screen 20,000 times.
void PtyProgram::trim(std::size_t& from) {
    // Waiting for 1 MiB, of which at least half can go, keeps the moving of bytes rare. With keep
    // 20 and 1,048,600 bytes seen, from is 1,048,580; after a read of 500 more, 520 bytes remain,
    // and mark_ and from restart at 0.
    if (seen_.size() < (1u << 20) || from < (1u << 19)) return;
    seen_.erase(0, from);
    mark_ = mark_ > from ? mark_ - from : 0;
    from = 0;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& dropped,
                                         const std::vector<std::string>& added) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry = *e;
        std::string_view key = entry.substr(0, entry.find('='));
        if (std::find(dropped.begin(), dropped.end(), key) == dropped.end())
            env.emplace_back(entry);
    }
    // Added entries are not compared with those kept, so a variable to be replaced must also be
    // named in `dropped`, or it would appear twice.
    env.insert(env.end(), added.begin(), added.end());
    return env;
}

}  // namespace tolvandrick::bench
