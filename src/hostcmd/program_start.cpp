#include "hostcmd/program_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/posix/file_opening.h"

extern char** environ;

namespace tolvandrick::hostcmd {
namespace {

// What is kept of what a program started away from the terminal prints.
constexpr std::size_t kPrintedKept = 1024;

std::string_view valueOf(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<char*> argvOf(Words& words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

std::string printedInto(int fd) {
    std::string printed(kPrintedKept, '\0');
    const ssize_t n = pread(fd, printed.data(), printed.size(), 0);
    printed.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return printed;
}

// The child's end, or the end of the interpreter that a SIGTERM or SIGHUP asks for, taken as
// blocked signals with sigwaitinfo, never caught by a handler: the signal is passed on to the
// child, and the interpreter ends by it as it would have. Gives the child's status as waitpid
// gives it.
int waitPassingOn(pid_t child, const sigset_t& waited) {
    int status = 0;
    for (;;) {
        const int signal = sigwaitinfo(&waited, nullptr);
        if (signal < 0) {
            if (errno == EINTR) continue;
            return status;
        }
        if (signal == SIGCHLD) {
            const pid_t ended = waitpid(child, &status, WNOHANG);
            if (ended == child || (ended < 0 && errno != EINTR)) return status;
            continue;  // another child of the interpreter, or this one stopped
        }
        kill(child, signal);
        struct sigaction usual = {};
        usual.sa_handler = SIG_DFL;
        sigaction(signal, &usual, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        raise(signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the end
    }
}

}  // namespace

bool onPath(const std::string& name) {
    auto runnable = [](const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) return runnable(name);
    const std::string_view path = !valueOf("PATH").empty() ? valueOf("PATH") : "/usr/bin:/bin";
    for (std::size_t at = 0;;) {
        const std::size_t end = path.find(':', at);
        const std::string_view folder = path.substr(at, end - at);
        if (runnable((folder.empty() ? std::string(".") : std::string(folder)) + "/" + name)) {
            return true;
        }
        if (end == std::string_view::npos) return false;
        at = end + 1;
    }
}

int runOnTerminal(const Words& words, int& status) {
    Words arguments = words;
    std::vector<char*> argv = argvOf(arguments);
    struct sigaction ignore = {}, oldInt, oldQuit;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    // Blocked from before the start, so that none slips past the child; a SIGHUP that is
    // ignored (nohup) stays ignored. An ignored SIGCHLD would take the child's end away from
    // waitpid: the default disposition meanwhile.
    struct sigaction oldHup, oldChild, usual = {};
    sigaction(SIGHUP, nullptr, &oldHup);
    usual.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &usual, &oldChild);
    sigset_t waited, before;
    sigemptyset(&waited);
    sigaddset(&waited, SIGCHLD);
    sigaddset(&waited, SIGTERM);
    if (oldHup.sa_handler != SIG_IGN) sigaddset(&waited, SIGHUP);
    sigprocmask(SIG_BLOCK, &waited, &before);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &before);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid;
    const int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    const int ended = error == 0 ? waitPassingOn(pid, waited) : 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGCHLD, &oldChild, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    // A program that the interrupt or quit key ended ends the interpreter the same way, as the
    // shell ends a script then, so that the program that started the batch file learns of it.
    if (error == 0 && WIFSIGNALED(ended) &&
        (WTERMSIG(ended) == SIGINT || WTERMSIG(ended) == SIGQUIT)) {
        raise(WTERMSIG(ended));
    }
    status = WIFEXITED(ended) ? WEXITSTATUS(ended) : 128 + WTERMSIG(ended);
    return error;
}

AwayRun runAway(const Words& words, std::optional<int> waitMs) {
    Words arguments = words;
    const int printed = posix::openAnonymousFile();  // what it prints; none when none can be had
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    for (int fd = 1; fd < 3; ++fd) {
        if (printed >= 0) {
            posix_spawn_file_actions_adddup2(&actions, printed, fd);
        } else {
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
        }
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<char*> argv = argvOf(arguments);
    pid_t pid;
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    AwayRun run;
    run.started = error == 0;
    if (run.started) {
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; ended == 0 && (!waitMs || waited < *waitMs); waited += 10) {
            ended = waitpid(pid, &status, WNOHANG);
            if (ended < 0 && errno == EINTR) ended = 0;
            if (ended == 0) usleep(10000);
        }
        run.ended = ended == pid;
        if (run.ended && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
        if (run.ended && printed >= 0) run.printed = printedInto(printed);
    }
    if (printed >= 0) close(printed);
    return run;
}

}  // namespace tolvandrick::hostcmd
