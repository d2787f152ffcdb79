#include "platform/posix/posix_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "core/program_exit.h"
#include "platform/host.h"
#include "platform/posix/exit_signals.h"
#include "platform/posix/posix_texts.h"
#include "platform/posix/terminal_charset.h"

namespace tolvandrick::posix {
namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Keys as they are pressed, nothing echoed; Ctrl-C still interrupts, while Ctrl-Z, Ctrl-\,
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
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    return raw;
}

ScreenWriter::ToTerminal converterTo(const std::string& charset) {
    // The built-in tables for the usual terminal, iconv for any other.
    if (isUtf8(charset)) return [](std::string_view cp936) { return cp936ToUtf8(cp936); };
    auto conversion = std::make_shared<Conversion>(charset, "CP936");
    return [conversion](std::string_view cp936) { return conversion->convert(cp936); };
}

// Keypad in application mode, so its Enter and "/" are told from the main keys.
constexpr std::string_view kKeypadKeys = "\x1b=";
constexpr std::string_view kKeypadTyping = "\x1b>";
// Bracketed paste: the terminal marks pasted text, so a paste cannot answer a menu. Off while
// another program has the terminal, as a shell turns it off for the commands it runs.
constexpr std::string_view kPasteMarks = "\x1b[?2004h";
constexpr std::string_view kPlainPastes = "\x1b[?2004l";
// The scroll margins of the 22-row window on a taller terminal; setting them homes the
// cursor, hence the save and restore around a change made mid-screen.
constexpr std::string_view kWindowMargins = "\x1b[1;22r";
constexpr std::string_view kFullMargins = "\x1b[r";
constexpr std::string_view kSaveCursor = "\0337";
constexpr std::string_view kRestoreCursor = "\0338";

}  // namespace

PosixTerminal::PosixTerminal(int inputFd, int outputFd, const std::string& charset)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      writer_(converterTo(charset), isUtf8(charset)),
      parser_(decoderFor(charset)) {
    if (tcgetattr(inputFd_, &userSettings_) != 0) throw ProgramExit{1, text::kNoTerminalSettings};
    programSettings_ = programSettingsFrom(userSettings_);
    tcsetattr(inputFd_, TCSADRAIN, &programSettings_);
    followWidth();
    writeAll(programModeBytes());
}

PosixTerminal::~PosixTerminal() {
    writer_.finishCharacter();
    std::string last = pendingModes_ + writer_.takeOutput() + givingBackBytes();
    if (writer_.cursor().column != 1) last += "\r\n";  // the shell's prompt starts a row
    writeAll(last);
    tcsetattr(inputFd_, TCSADRAIN, &userSettings_);
}

std::string PosixTerminal::givingBackBytes() {
    return "\x1b[0m" + std::string(kSaveCursor) + std::string(kFullMargins) +
           std::string(kRestoreCursor) + std::string(kKeypadTyping) + std::string(kPlainPastes);
}

std::string PosixTerminal::programModeBytes() const {
    std::string bytes(kPasteMarks);
    bytes += kKeypadKeys;
    if (tallerThanWindow()) bytes += kWindowMargins;
    bytes += "\x1b[H";
    return bytes;
}

void PosixTerminal::followWidth() {
    winsize size{};
    if (ioctl(inputFd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return;
    writer_.setColumns(size.ws_col);
}

bool PosixTerminal::tallerThanWindow() const {
    winsize size{};
    if (ioctl(inputFd_, TIOCGWINSZ, &size) != 0) return false;
    return size.ws_row > ScreenWriter::kRows;
}

KeyEvent PosixTerminal::readKeyEvent() {
    for (;;) {
        if (auto key = parser_.next()) return *key;
        flush();
        auto limit = parser_.waitLimit(nowMs());
        pollfd input{inputFd_, POLLIN, 0};
        int ready = poll(&input, 1, limit ? static_cast<int>(*limit) : -1);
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
        throw ProgramExit{1, text::kKeyInputEnded};
    }
}

// Every folder of a build hands the terminal over and takes it back, so each costs one write:
// the screen so far and the user's keypad go together, and the program's modes wait for its
// next screen, which is always written before a key is read.
void PosixTerminal::handOver() {
    writer_.finishCharacter();
    flush(std::string(kKeypadTyping) + std::string(kPlainPastes));
    tcsetattr(inputFd_, TCSADRAIN, &userSettings_);
}

void PosixTerminal::takeBack() {
    tcsetattr(inputFd_, TCSADRAIN, &programSettings_);
    pendingModes_ += programModeBytes();
    writer_.resumeAfterOthers();
}

void PosixTerminal::flush(std::string_view modesAfter) {
    std::string bytes;
    bytes.swap(pendingModes_);
    const bool resized = exitsignals::takeWindowChange();
    if (resized) {
        followWidth();
        // A resize resets the margins of many terminals.
        bytes += std::string(kSaveCursor) +
                 std::string(tallerThanWindow() ? kWindowMargins : kFullMargins) +
                 std::string(kRestoreCursor);
    }
    const bool mustShow = resized || writer_.hasOutput();
    bytes += writer_.takeOutput();
    bytes += modesAfter;
    if (bytes.empty()) return;
    // Output that cannot be shown is an error; the modes alone are sent as well as can be.
    if (!writeAll(bytes) && mustShow) runtimeError(ioerror::kDiskWrite, text::kConsoleOutput);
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
