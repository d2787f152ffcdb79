#include "platform/posix/exit_signals.h"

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

void onEnding(int signal) {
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
    // The handler was reset on entry, so the signal ends the program the usual way once the
    // handler returns and it is no longer blocked.
    raise(signal);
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
    action.sa_flags = SA_RESETHAND;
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
