#include "platform/posix/exit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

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
struct sigaction gPrevious[kEndingCount];
struct sigaction gPreviousWinch;
bool gInstalled = false;
sigset_t gMaskBeforeStart;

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
            if (passed == signal) kill(child, signal);
        }
    }
    // The handler was reset on entry, so the signal ends the program the usual way once the
    // handler returns and it is no longer blocked.
    raise(signal);
}

void onWindowChange(int) {
    gWindowChanged = 1;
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

    struct sigaction winch {};
    winch.sa_handler = onWindowChange;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, &gPreviousWinch);
    gInstalled = true;
}

void uninstall() {
    if (!gInstalled) return;
    for (std::size_t i = 0; i < kEndingCount; ++i) sigaction(kEnding[i], &gPrevious[i], nullptr);
    sigaction(SIGWINCH, &gPreviousWinch, nullptr);
    gInstalled = false;
}

void blockWhileStarting() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &gMaskBeforeStart);
}

void resetInChild() {
    if (!gInstalled) return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (std::size_t i = 0; i < kEndingCount; ++i) {
        if (gPrevious[i].sa_handler != SIG_IGN) sigaction(kEnding[i], &standard, nullptr);
    }
    sigaction(SIGWINCH, &standard, nullptr);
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

}  // namespace tolvandrick::posix::exitsignals
