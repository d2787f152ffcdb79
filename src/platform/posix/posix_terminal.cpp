#include "platform/posix/posix_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/program_exit.h"
#include "core/stream_texts.h"
#include "platform/charset.h"
#include "platform/posix/exit_signals.h"
#include "platform/posix/kept_spellings.h"
#include "platform/posix/terminal_charset.h"

namespace tolvandrick::posix {
namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Keys as they are pressed, nothing echoed; Ctrl-C still interrupts and the terminal's suspend
// key (Ctrl-Z) still stops the program, as in every program of a POSIX terminal, while Ctrl-\,
// Ctrl-S and Ctrl-V arrive as keys, as in a Windows console.
termios programSettingsFrom(const termios& user) {
    termios raw = user;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG;
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    return raw;
}

// UTF-8 through the program's tables; a GB charset holds the CP936 bytes as they stand.
ScreenWriter::ToTerminal converterTo(const std::string& charset) {
    if (isUtf8(charset)) return [](std::string_view cp936) { return cp936ToUtf8(cp936); };
    return [](std::string_view cp936) { return std::optional<std::string>(cp936); };
}

// Keypad in application mode, so its Enter and "/" are told from the main keys.
constexpr std::string_view kKeypadApplication = "\x1b=";
constexpr std::string_view kKeypadNumeric = "\x1b>";
// Bracketed paste: the terminal marks pasted text, so a paste cannot answer a menu. Off while
// another program has the terminal, as a shell turns it off for the commands it runs.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
// The scroll margins of the 22-row window on a taller terminal; setting them homes the
// cursor, hence the save and restore around a change made mid-screen.
constexpr std::string_view kWindowMargins = "\x1b[1;22r";
constexpr std::string_view kFullMargins = "\x1b[r";
constexpr std::string_view kSaveCursor = "\0337";
constexpr std::string_view kRestoreCursor = "\0338";
// The program runs on the alternate screen; the user's title waits on the title stack.
constexpr std::string_view kAlternateScreen = "\x1b[?1049h";
constexpr std::string_view kNormalScreen = "\x1b[?1049l";
constexpr std::string_view kPushTitle = "\x1b[22;0t";
constexpr std::string_view kPopTitle = "\x1b[23;0t";

std::optional<winsize> windowSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
    return size;
}

// A window smaller than the program's may be grown by its MODE command; it gets its own size
// back at the end. A window that held the program's is never resized.
std::string sizeBackFor(std::optional<winsize> size) {
    if (!size || (size->ws_row >= ScreenWriter::kRows && size->ws_col >= ScreenWriter::kColumns)) {
        return {};
    }
    return "\x1b[8;" + std::to_string(size->ws_row) + ";" + std::to_string(size->ws_col) + "t";
}

}  // namespace

PosixTerminal::PosixTerminal(int inputFd, int outputFd, const std::string& charset,
                             TerminalAbilities abilities, std::int64_t askWithinMs)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      alternateScreen_(abilities.alternateScreen),
      writer_(converterTo(charset), isUtf8(charset)),
      parser_(decoderFor(charset)) {
    if (tcgetattr(inputFd_, &userSettings_) != 0)
        throw ProgramExit{1, errorLine(text::kNoTerminalSettings), true};
    programSettings_ = programSettingsFrom(userSettings_);
    apply(programSettings_);
    sizeBack_ = sizeBackFor(windowSize(inputFd_));
    followSize();
    std::string start;
    if (askWithinMs > 0) {
        const std::optional<CursorReport> cursor =
            askForAlternateScreen(askWithinMs, alternateScreen_);
        if (!alternateScreen_) start = userTextOutOfTheWay(cursor);
    }
    if (!alternateScreen_) writer_.clearKeepingNoHistory();
    // The stand-in gives this screen back after a full-screen program of the user's.
    const std::string screenVariable(kScreenVariable);
    if (alternateScreen_) {
        setenv(screenVariable.c_str(), std::string(kOnAlternateScreen).c_str(), 1);
    } else {
        unsetenv(screenVariable.c_str());
    }
    writeAll(start + std::string(kPushTitle) + programModeBytes());
}

std::optional<CursorReport> PosixTerminal::askForAlternateScreen(std::int64_t withinMs,
                                                                 bool& alternateScreen) {
    if (!writeAll(kAlternateScreenProbe)) return std::nullopt;
    std::string read;
    std::vector<CursorReport> answers;
    const std::int64_t asked = nowMs();
    const std::int64_t deadline = asked + withinMs;
    const std::int64_t silenceDeadline = asked + std::min(withinMs, kSilenceWaitMs);
    bool heard = false;
    bool attributes = false;
    for (std::int64_t now = nowMs(); answers.size() < kProbeAnswers && !attributes; now = nowMs()) {
        const std::int64_t until = heard ? deadline : silenceDeadline;
        if (now >= until) break;
        pollfd input{inputFd_, POLLIN, 0};
        const int ready = poll(&input, 1, static_cast<int>(until - now));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char bytes[256];
        const ssize_t n = ::read(inputFd_, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        heard = true;
        read.append(bytes, static_cast<std::size_t>(n));
        for (const CursorReport& report : takeCursorReports(read)) answers.push_back(report);
        attributes = holdsDeviceAttributes(read);
    }
    // The device attributes, which may come after the last report, are no key: the parser drops
    // them.
    if (!read.empty()) parser_.feed(read, nowMs());
    if (auto verdict = alternateScreenFrom(answers)) alternateScreen = *verdict;
    if (answers.empty()) return std::nullopt;
    return answers.front();
}

// Line feeds on the terminal's bottom row scroll its top rows into its history: as many as the
// user's text takes, or the whole screen where the cursor's row is not known.
std::string PosixTerminal::userTextOutOfTheWay(std::optional<CursorReport> cursor) const {
    const auto size = windowSize(inputFd_);
    const int terminalRows = size ? size->ws_row : ScreenWriter::kRows;
    int lines = terminalRows;
    if (cursor) lines = cursor->column > 1 ? cursor->row : cursor->row - 1;
    if (lines > terminalRows) lines = terminalRows;
    if (lines <= 0) return {};
    return "\x1b[" + std::to_string(terminalRows) + ";1H" +
           std::string(static_cast<std::size_t>(lines), '\n');
}

// The last screen stays readable: drawn once more as text on the user's screen, where the
// shell's prompt follows it; on the terminal's one screen, in the place it has, without the
// program's colours.
PosixTerminal::~PosixTerminal() {
    writer_.finishCharacter();
    std::string lastScreen = writer_.asText();
    if (!alternateScreen_) lastScreen = "\x1b[0m" + std::string(writer_.clearBytes()) + lastScreen;
    writeAll(pendingModes_ + writer_.takeOutput() + givingBackBytes() + lastScreen);
    apply(userSettings_);
    // Keys and pasted text still waiting were meant for the program: the shell must not run them.
    tcflush(inputFd_, TCIFLUSH);
}

std::string PosixTerminal::givingBackBytes() const {
    return leavingBytes() + std::string(kPopTitle) + sizeBack_;
}

// The colours, margins, keypad and bracketed paste the user had, on the normal screen.
std::string PosixTerminal::leavingBytes() const {
    std::string bytes = "\x1b[0m" + std::string(kSaveCursor) + std::string(kFullMargins) +
                        std::string(kRestoreCursor) + std::string(kKeypadNumeric) +
                        std::string(kBracketedPasteOff);
    // Only a screen that was left: leaving one never entered moves the cursor in some terminals.
    if (alternateScreen_) bytes += kNormalScreen;
    return bytes;
}

// On a taller terminal the window is the top 22 rows: output that scrolls stays within them.
std::string PosixTerminal::programModeBytes() const {
    std::string bytes = alternateScreen_ ? std::string(kAlternateScreen) : std::string();
    bytes += std::string(kBracketedPasteOn) + std::string(kKeypadApplication);
    if (tallerThanWindow()) bytes += kWindowMargins;
    bytes += "\x1b[H";
    return bytes;
}

// The size is asked for at the start and after each change of the window (SIGWINCH, which the
// next clear or flush acts on), not for every folder of a build. The screen shown is laid out
// at the new size as it was drawn.
void PosixTerminal::followSize() {
    const auto size = windowSize(inputFd_);
    if (size) writer_.resize(size->ws_col, size->ws_row);
    windowRows_ = size ? size->ws_row : 0;
}

// Every screen starts with a clear, and takes the terminal's size as it is then: one changed
// while a child ran is followed before anything is drawn at the old size.
void PosixTerminal::clear() {
    if (exitsignals::takeWindowChange()) {
        followSize();
        resized_ = true;
    }
    writer_.clear();
}

bool PosixTerminal::tallerThanWindow() const {
    return windowRows_ > ScreenWriter::kRows;
}

// The one system call that sets the terminal's settings once its output is drained: glibc's
// tcsetattr reads them before and after, two calls more each way for every folder of a build.
// The C library's termios starts as the kernel's own does (musl's tcsetattr is this very call).
void PosixTerminal::apply(const termios& settings) {
    while (ioctl(inputFd_, TCSETSW, &settings) != 0 && errno == EINTR) {
    }
}

KeyEvent PosixTerminal::readKeyEvent() {
    keptSpellings::beforeKey();
    for (;;) {
        if (auto key = parser_.next()) return *key;
        actOnJobControl();
        flush();
        auto limit = parser_.waitLimit(nowMs());
        pollfd input{inputFd_, POLLIN, 0};
        timespec wait{};
        if (limit) wait = timespec{static_cast<time_t>(*limit / 1000), (*limit % 1000) * 1000000};
        // The job-control signals come through only here, so that none waits for the next key.
        const sigset_t mask = exitsignals::waitMask();
        int ready = ppoll(&input, 1, limit ? &wait : nullptr, &mask);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            parser_.idle(nowMs());
            continue;
        }
        char bytes[256];
        ssize_t n = ready < 0 ? -1 : read(inputFd_, bytes, sizeof bytes);
        if (n > 0) {
            parser_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), nowMs());
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        throw ProgramExit{1, errorLine(text::kKeyInputEnded)};
    }
}

// Every folder of a build hands the terminal over and takes it back, so each costs one write:
// the screen so far and the user's keypad go together, and the program's modes wait for its
// next screen, which is always written before a key is read.
void PosixTerminal::handOver(ChildNeeds needs) {
    writer_.finishCharacter();
    if (needs == ChildNeeds::kOutputOnly) {
        flush();
        return;
    }
    flush(std::string(kKeypadNumeric) + std::string(kBracketedPasteOff));
    apply(userSettings_);
    userSettingsApplied_ = true;
}

void PosixTerminal::takeBack() {
    if (userSettingsApplied_) {
        apply(programSettings_);
        // The program's screen again: a full-screen editor the child ran leaves for the user's.
        pendingModes_ += programModeBytes();
        userSettingsApplied_ = false;
    }
    writer_.resumeAfterOthers();
}

// A stop asked for while the program waits for a key: its screen goes as it is, the user's
// screen and settings come back, and the program stops. Continued, it takes the terminal
// again; so it does after a stop it did not see coming (SIGSTOP), when others may have
// changed the terminal.
void PosixTerminal::actOnJobControl() {
    if (exitsignals::takeStopRequest()) {
        flush(leavingBytes());
        apply(userSettings_);
        exitsignals::stopHere();
        takeAgain();
    } else if (exitsignals::takeResumed()) {
        takeAgain();
    }
}

void PosixTerminal::takeAgain() {
    apply(programSettings_);
    pendingModes_ += programModeBytes();
    writer_.redraw();
}

// The child keeps the terminal as it is; the program takes its screen back when the child has
// ended.
void PosixTerminal::stopWhileHandedOver() {
    writeAll(leavingBytes());
    exitsignals::stopHere();
    apply(userSettings_);
    userSettingsApplied_ = true;
}

void PosixTerminal::flush(std::string_view modesAfter) {
    std::string bytes;
    bytes.swap(pendingModes_);
    const bool resized = exitsignals::takeWindowChange() || resized_;
    resized_ = false;
    if (resized) {
        // A resize resets the margins of many terminals, and may leave the window garbled.
        followSize();
        bytes += std::string(kSaveCursor) +
                 std::string(tallerThanWindow() ? kWindowMargins : kFullMargins) +
                 std::string(kRestoreCursor);
        writer_.redraw();
    }
    const bool mustShow = resized || writer_.hasOutput();
    bytes += writer_.takeOutput();
    bytes += modesAfter;
    if (bytes.empty()) return;
    // Output that cannot be shown is an error; the modes alone are sent as well as can be.
    if (!writeAll(bytes) && mustShow) runtimeError(ioerror::kDiskWrite, Failed::kConsoleWrite);
}

bool PosixTerminal::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(outputFd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd output{outputFd_, POLLOUT, 0};
            poll(&output, 1, -1);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace tolvandrick::posix
