#include "platform/posix/exit_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/interruption_files.h"

namespace tolvandrick::posix::exitsignals {
namespace {

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kEndingCount = sizeof(kEnding) / sizeof(kEnding[0]);

// Everything the handler reads is set before the handlers are installed.
int gTerminalFd = -1;
int gOutputFd = -1;
termios gSettings;
char gBytes[128];
std::size_t gByteCount = 0;
volatile sig_atomic_t gChild = 0;
volatile sig_atomic_t gWindowChanged = 0;
volatile sig_atomic_t gStopRequested = 0;
volatile sig_atomic_t gResumed = 0;
struct sigaction gPrevious[kEndingCount];
// The signals that are only noted: window change, stop request, resume.
constexpr int kNoted[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::size_t kNotedCount = sizeof(kNoted) / sizeof(kNoted[0]);
struct sigaction gPreviousNoted[kNotedCount];
sigset_t gMaskBeforeInstall;
bool gInstalled = false;
sigset_t gMaskBeforeStart;

// The child ends first, so that no file it was writing comes back once removed; one that does
// not end soon (an editor that ignores the signal) is waited for no longer.
void waitForChild(pid_t child) {
    constexpr int kTries = 100;
    constexpr int kPauseMilliseconds = 10;
    for (int i = 0; i < kTries; ++i) {
        const pid_t ended = waitpid(child, nullptr, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) return;
        poll(nullptr, 0, kPauseMilliseconds);
    }
}

void endBy(int signal) {
    tcsetattr(gTerminalFd, TCSANOW, &gSettings);
    tcflush(gTerminalFd, TCIFLUSH);  // what waits for the program never reaches the shell
    std::size_t done = 0;
    while (done < gByteCount) {
        ssize_t n = write(gOutputFd, gBytes + done, gByteCount - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const pid_t child = gChild;
    if (child > 0) {
        for (int passed : kPassedOn) {
            if (passed == signal && kill(child, signal) == 0) waitForChild(child);
        }
    }
    interruption::removeHeldFiles();
    // The signal ends the program the usual way once the handler returns and it is no longer
    // blocked.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

// Whether the child ignores the signal now, as /proc tells it ("SigIgn:", a mask in hex): the
// stand-in does while a program it runs has the terminal. Only open, read and close.
bool childIgnores(pid_t child, int signal) {
    char path[32] = "/proc/";
    char digits[16];
    int count = 0;
    for (auto n = static_cast<unsigned long>(child); n > 0 && count < 15; n /= 10) {
        digits[count++] = static_cast<char>('0' + n % 10);
    }
    std::size_t at = 6;
    while (count > 0) path[at++] = digits[--count];
    std::memcpy(path + at, "/status", 8);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    static char status[4096];
    const ssize_t n = read(fd, status, sizeof status - 1);
    close(fd);
    if (n <= 0) return false;
    status[n] = '\0';
    const char* mask = std::strstr(status, "SigIgn:");
    if (mask == nullptr) return false;
    mask += 7;
    while (*mask == ' ' || *mask == '\t') ++mask;
    unsigned long long bits = 0;
    for (; *mask != '\0' && *mask != '\n'; ++mask) {
        const char c = *mask;
        const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) return false;
        bits = bits << 4 | static_cast<unsigned long long>(v);
    }
    return (bits >> (signal - 1) & 1) != 0;
}

// While the interpreter runs a program on the terminal (an editor), the interrupt and quit keys
// are that program's, as the shell and system(3) leave them to the program in the foreground:
// an editor that takes them goes on, and the program waits for it; how it then ends decides
// (childEnded). The interpreter ignores the keys meanwhile, and only then.
void onEnding(int signal) {
    const pid_t child = gChild;
    if (child > 0 && (signal == SIGINT || signal == SIGQUIT) && childIgnores(child, signal)) {
        return;
    }
    endBy(signal);
}

void onNoted(int signal) {
    if (signal == SIGWINCH) gWindowChanged = 1;
    if (signal == SIGTSTP) gStopRequested = 1;
    if (signal == SIGCONT) gResumed = 1;
}

sigset_t notedSignals() {
    sigset_t noted;
    sigemptyset(&noted);
    for (int signal : kNoted) sigaddset(&noted, signal);
    return noted;
}

}  // namespace

void install(int terminalFd, const termios& settings, int outputFd, const std::string& bytes) {
    if (gInstalled) uninstall();
    gTerminalFd = terminalFd;
    gOutputFd = outputFd;
    gSettings = settings;
    gByteCount = bytes.size() < sizeof(gBytes) ? bytes.size() : sizeof(gBytes);
    std::memcpy(gBytes, bytes.data(), gByteCount);
    gChild = 0;

    struct sigaction action {};
    action.sa_handler = onEnding;
    sigfillset(&action.sa_mask);
    for (std::size_t i = 0; i < kEndingCount; ++i) {
        sigaction(kEnding[i], &action, &gPrevious[i]);
        // A signal the program was started to ignore stays ignored (nohup, a background job).
        if (gPrevious[i].sa_handler == SIG_IGN) sigaction(kEnding[i], &gPrevious[i], nullptr);
    }

    const sigset_t noted = notedSignals();
    sigprocmask(SIG_BLOCK, &noted, &gMaskBeforeInstall);
    struct sigaction note {};
    note.sa_handler = onNoted;
    sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < kNotedCount; ++i) {
        sigaction(kNoted[i], &note, &gPreviousNoted[i]);
        if (gPreviousNoted[i].sa_handler == SIG_IGN)
            sigaction(kNoted[i], &gPreviousNoted[i], nullptr);
    }
    gInstalled = true;
}

void uninstall() {
    if (!gInstalled) return;
    for (std::size_t i = 0; i < kEndingCount; ++i) sigaction(kEnding[i], &gPrevious[i], nullptr);
    // A noted signal still pending is dropped: the terminal is given back already.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : kNoted) sigaction(signal, &ignore, nullptr);
    sigprocmask(SIG_SETMASK, &gMaskBeforeInstall, nullptr);
    for (std::size_t i = 0; i < kNotedCount; ++i) sigaction(kNoted[i], &gPreviousNoted[i], nullptr);
    gInstalled = false;
}

void blockWhileStarting() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &gMaskBeforeStart);
}

sigset_t waitMaskAfterStarting() {
    sigset_t mask = gMaskBeforeStart;
    for (int signal : kNoted) sigdelset(&mask, signal);
    return mask;
}

void setChild(pid_t child) {
    gChild = child;
}

void childEnded(int status) {
    if (!gInstalled || !WIFSIGNALED(status)) return;
    const int signal = WTERMSIG(status);
    if (signal != SIGINT && signal != SIGQUIT) return;
    // The handler's own work, all signals blocked as they are while it runs.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler != onEnding) {
        sigprocmask(SIG_UNBLOCK, &all, nullptr);
        return;  // a signal the program was started to ignore stays ignored
    }
    gChild = 0;
    endBy(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the end
}

void unblockAfterStarting() {
    sigprocmask(SIG_SETMASK, &gMaskBeforeStart, nullptr);
}

bool takeWindowChange() {
    if (!gWindowChanged) return false;
    gWindowChanged = 0;
    return true;
}

bool takeStopRequest() {
    if (!gStopRequested) return false;
    gStopRequested = 0;
    return true;
}

bool takeResumed() {
    if (!gResumed) return false;
    gResumed = 0;
    return true;
}

sigset_t waitMask() {
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    for (int signal : kNoted) sigdelset(&mask, signal);
    return mask;
}

// The stop itself is the system's: with the default disposition, a blocked SIGTSTP stops the
// program as soon as it is unblocked, and SIGCONT's handler has run by the time that returns.
void stopHere() {
    struct sigaction standard {
    }, noted;
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, &noted);
    kill(getpid(), SIGTSTP);
    sigset_t stopAndGo;
    sigemptyset(&stopAndGo);
    sigaddset(&stopAndGo, SIGTSTP);
    sigaddset(&stopAndGo, SIGCONT);
    sigprocmask(SIG_UNBLOCK, &stopAndGo, nullptr);
    sigprocmask(SIG_BLOCK, &stopAndGo, nullptr);
    sigaction(SIGTSTP, &noted, nullptr);
    gStopRequested = 0;
    gResumed = 0;
}

}  // namespace tolvandrick::posix::exitsignals
