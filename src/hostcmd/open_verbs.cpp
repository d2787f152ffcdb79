// start and explorer: a file or a web address opened with another program, found the way a
// Debian or Ubuntu system finds one. Programs are started straight from their argument lists,
// never through a shell, so a name from the batch line can never become a command.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "core/ascii.h"
#include "hostcmd/batch_line.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/output.h"
#include "hostcmd/verb_support.h"
#include "hostcmd/verbs.h"
#include "platform/posix/terminal_type.h"
#include "platform/user_text.h"

extern char** environ;

namespace tolvandrick::hostcmd::verbs {
namespace {

using Words = std::vector<std::string>;

// An environment variable's value; empty when it is not set.
std::string_view valueOf(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isSet(const char* name) {
    return !valueOf(name).empty();
}

bool haveDesktop() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

bool looksLikeAddress(std::string_view name) {
    std::size_t colon = name.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    for (char c : name.substr(0, colon)) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '+' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

// Found as execvp would find it: on PATH, or as written when the name holds a "/".
bool onPath(const std::string& name) {
    auto runnable = [](const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) return runnable(name);
    const std::string_view path = isSet("PATH") ? valueOf("PATH") : "/usr/bin:/bin";
    for (std::string_view folder : splitAt(path, ':')) {
        if (runnable((folder.empty() ? std::string(".") : std::string(folder)) + "/" + name)) {
            return true;
        }
    }
    return false;
}

std::vector<char*> argvOf(Words& words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

// A file without a name that takes what a program prints; nothing when none can be had.
int outputFile() {
    int fd = open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    char name[] = P_tmpdir "/tolvandrick-said-XXXXXX";
    fd = mkostemp(name, O_CLOEXEC);
    if (fd >= 0) unlink(name);
    return fd;
}

// What a program wrote into such a file, in CP936, as lines to be shown: its control bytes are
// no text (an escape sequence would act on the terminal), and a flood is cut short.
std::string printedBy(int fd) {
    constexpr std::size_t kShownAtMost = 1024;
    std::string host(kShownAtMost, '\0');
    const ssize_t n = pread(fd, host.data(), host.size(), 0);
    host.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::string shown;
    for (std::string_view line : splitAt(host, '\n')) {
        std::string clean;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            if (b == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
                i += 2;  // to the sequence's final byte
                while (i < line.size() && (line[i] < 0x40 || line[i] > 0x7E)) ++i;
            } else if (b == 0x1B) {
                ++i;
            } else if (b == '\t') {
                clean += ' ';
            } else if (b >= 0x20 && b != 0x7F) {
                clean += line[i];
            }
        }
        if (!trimmed(clean).empty()) shown += winnames::inCp936(clean) + std::string(kLineEnd);
    }
    return shown;
}

// How long a desktop's opener may take to say whether it could open the file: one that hands
// it to the desktop ends at once, one that fails does too, and one still running by then runs
// the program that opened it and is left to it.
constexpr int kDesktopAnswerMs = 5000;

enum class Desktop { kOpened, kFailed, kMissing };

// xdg-open, in a session of its own, so that nothing it starts can take the terminal, with
// nothing to read and what it prints kept apart: a failure gives its words in said. With wait
// ("start /wait") it is waited for to its end.
Desktop openOnDesktop(const std::string& target, bool wait, std::string& said) {
    Words words = {"xdg-open", target};
    const int printed = outputFile();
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
    std::vector<char*> argv = argvOf(words);
    pid_t pid;
    int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    Desktop outcome = Desktop::kMissing;
    if (error == 0) {
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; ended == 0 && (wait || waited < kDesktopAnswerMs); waited += 10) {
            ended = waitpid(pid, &status, WNOHANG);
            if (ended < 0 && errno == EINTR) ended = 0;
            if (ended == 0) usleep(10000);
        }
        // Still at work, ended well, or out of sight: the desktop has it. A shell's "cannot
        // run" (126) or "not found" (127) is no opener at all.
        const int code = ended == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended <= 0 || code == 0) {
            outcome = Desktop::kOpened;
        } else {
            outcome = code == 126 || code == 127 ? Desktop::kMissing : Desktop::kFailed;
            if (printed >= 0) said = printedBy(printed);
        }
    }
    if (printed >= 0) close(printed);
    return outcome;
}

volatile sig_atomic_t gWaitedFor = 0;

// The program passes its own end on to the interpreter; the program the interpreter waits for
// shares the terminal and must not stay behind on it, so it gets the signal too.
void passOnAndEnd(int signal) {
    const pid_t child = gWaitedFor;
    if (child > 0) kill(child, signal);
    raise(signal);  // reset on entry: the usual end once the handler returns
}

// A full-screen program (vi, nano, a text browser) leaves the terminal's alternate screen when
// it ends, for the user's own: the program's screen comes back before anything more is written,
// so that nothing the interpreter says next lands on the user's screen.
void programScreenBack() {
    if (valueOf(std::string(posix::kScreenVariable).c_str()) != posix::kOnAlternateScreen) return;
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (isatty(fd)) return writeBytes(fd, posix::kEnterAlternateScreen);
    }
}

// Runs a program on the terminal and waits for it: an editor or a text browser shares the
// terminal. Like system(), the waiting side ignores Ctrl-C and Ctrl-\ meant for the program on
// the terminal; a SIGTERM or SIGHUP ends both. Gives the errno of a failed start, or 0 with the
// program's exit status in status.
int runAndWait(Words words, int& status) {
    std::vector<char*> argv = argvOf(words);
    struct sigaction ignore = {}, oldInt, oldQuit;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    struct sigaction passOn = {}, oldTerm, oldHup;
    passOn.sa_handler = passOnAndEnd;
    sigfillset(&passOn.sa_mask);
    passOn.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &passOn, &oldTerm);
    sigaction(SIGHUP, &passOn, &oldHup);
    if (oldHup.sa_handler == SIG_IGN) sigaction(SIGHUP, &oldHup, nullptr);  // nohup stays
    // Held back until the child's id is known, so none slips past it.
    sigset_t ending, before;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, &before);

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
    int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) gWaitedFor = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int waited = 0;
    while (error == 0 && waitpid(pid, &waited, 0) < 0 && errno == EINTR) {
    }
    gWaitedFor = 0;
    if (error == 0) programScreenBack();
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGHUP, &oldHup, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
    return error;
}

enum class Outcome { kOpened, kFailed, kMissing };

// A program that cannot be started, or that ends as a shell's "cannot run" (126) or "not
// found" (127) does, leaves it to the next one, as sensible-editor does.
Outcome onTerminal(const Words& words) {
    int status = 0;
    if (runAndWait(words, status) != 0 || status == 126 || status == 127) return Outcome::kMissing;
    return status == 0 ? Outcome::kOpened : Outcome::kFailed;
}

// The words of $VISUAL or $EDITOR, parted at blanks as sensible-editor parts them: "emacs -nw"
// is a program and its option.
Words wordsOf(std::string_view value) {
    Words words;
    std::string word;
    for (char c : value) {
        if (c != ' ' && c != '\t') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The user's own choice first ($VISUAL, then $EDITOR), then what a Debian or Ubuntu system
// names the editor, then the two found nearly everywhere.
std::vector<Words> editorChain(const std::string& file) {
    std::vector<Words> chain;
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        Words words = wordsOf(valueOf(variable));
        if (!words.empty()) chain.push_back(words);
    }
    for (const char* editor : {"sensible-editor", "editor", "nano", "vi"}) {
        if (onPath(editor)) chain.push_back({editor});
    }
    for (Words& editor : chain) editor.push_back(file);
    return chain;
}

// One entry of $BROWSER: a program and its options, "%s" standing for the address ("%%" for
// "%"); without one the address comes last. The address is an argument, never shell text.
Words browserCommand(std::string_view entry, const std::string& address) {
    Words words;
    bool placed = false;
    for (std::string_view word : splitAt(entry, ' ')) {
        if (word.empty()) continue;
        std::string filled;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] == '%' && i + 1 < word.size() &&
                (word[i + 1] == 's' || word[i + 1] == '%')) {
                placed = placed || word[i + 1] == 's';
                filled += word[i + 1] == 's' ? address : "%";
                ++i;
            } else {
                filled += word[i];
            }
        }
        words.push_back(filled);
    }
    if (!words.empty() && !placed) words.push_back(address);
    return words;
}

// $BROWSER: a list parted by ":", as sensible-browser and xdg-open read it.
std::vector<Words> usersBrowsers(const std::string& address) {
    std::vector<Words> chain;
    if (!isSet("BROWSER")) return chain;
    for (std::string_view entry : splitAt(valueOf("BROWSER"), ':')) {
        Words words = browserCommand(entry, address);
        if (!words.empty()) chain.push_back(words);
    }
    return chain;
}

// www-browser and the common text browsers, run on the terminal.
std::vector<Words> terminalBrowsers(const std::string& address) {
    std::vector<Words> chain;
    for (const char* browser : {"www-browser", "links2", "elinks", "links", "lynx", "w3m"}) {
        if (onPath(browser)) chain.push_back({browser, address});
    }
    return chain;
}

// What the user must read before the program's next screen wipes it: shown until a key is
// pressed, as pause shows its prompt. With no one at a terminal it is only written.
void showUntilAKey(std::string_view cp936) {
    if (!isatty(STDIN_FILENO)) {
        complainText(std::string(cp936) + std::string(kLineEnd));
        return;
    }
    complainText(std::string(cp936) + std::string(kLineEnd) + std::string(text::kPressAnyKey));
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios oneKey = saved;
        oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        oneKey.c_cc[VMIN] = 1;
        oneKey.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &oneKey);
        char key[64];  // a key that sends a sequence sends it whole
        while (read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR) {
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    complainText(kLineEnd);
}

// A host path handed to another program; one that begins with "-" would be read as an option.
std::string asArgument(const std::string& host) {
    return !host.empty() && host[0] == '-' ? "./" + host : host;
}

std::string inHostCharset(const std::string& cp936) {
    return hostUserText(cp936);
}

// The desktop's opener first, then, when it fails or cannot run, the terminal's editors: a
// desktop that cannot show a window (ssh -X, WSL, sudo keeping DISPLAY) still gets the file
// opened. What the opener said stays for the message when nothing could open it.
int openFile(const std::string& shown, const std::string& file, bool wait) {
    std::string desktopSaid;
    if (haveDesktop() && openOnDesktop(file, wait, desktopSaid) == Desktop::kOpened) return 0;
    for (const Words& editor : editorChain(file)) {
        switch (onTerminal(editor)) {
            case Outcome::kMissing:
                continue;
            case Outcome::kFailed:
            case Outcome::kOpened:
                return 0;  // the user has seen the editor; what it says is its own affair
        }
    }
    showUntilAKey(desktopSaid + std::string(text::kNoEditorStart) + shown +
                  std::string(text::kNoEditorEnd));
    return 1;
}

// The user's $BROWSER, then the desktop's opener, then the terminal's browsers: the first that
// opens the address ends the search, one that failed ends it with the address to be copied.
int openAddress(const std::string& shown, const std::string& address) {
    const std::string toCopy =
        std::string(kLineEnd) + std::string(text::kAddressToCopy) + std::string(kLineEnd) + shown;
    std::string desktopSaid;
    auto tryEach = [&](const std::vector<Words>& chain) -> std::optional<int> {
        for (const Words& browser : chain) {
            switch (onTerminal(browser)) {
                case Outcome::kMissing:
                    continue;
                case Outcome::kOpened:
                    return 0;
                case Outcome::kFailed:
                    showUntilAKey(desktopSaid + std::string(text::kBrowserFailed) + toCopy);
                    return 1;
            }
        }
        return std::nullopt;
    };
    if (auto done = tryEach(usersBrowsers(address))) return *done;
    const bool desktop = haveDesktop();
    Desktop onDesktop = Desktop::kMissing;
    if (desktop) {
        onDesktop = openOnDesktop(address, false, desktopSaid);
        if (onDesktop == Desktop::kOpened) return 0;
    }
    if (auto done = tryEach(terminalBrowsers(address))) return *done;
    // On a desktop without xdg-open the missing piece is named.
    const bool noOpener = desktop && onDesktop == Desktop::kMissing;
    showUntilAKey(desktopSaid + std::string(noOpener ? text::kNoOpener : text::kNoBrowser) +
                  toCopy);
    return 1;
}

}  // namespace

int start(Interpreter&, std::string_view arguments) {
    std::vector<std::string> words = splitArguments(arguments);
    std::size_t i = 0;
    if (i < words.size() && words[i].front() == '"') ++i;  // a quoted first word is the title
    bool wait = false;
    while (i < words.size() && words[i].front() == '/') {
        wait = wait || ascii::equalIgnoringCase(words[i], "/wait");
        if (ascii::equalIgnoringCase(words[i], "/d")) ++i;  // its folder follows
        ++i;
    }
    if (i >= words.size()) return 0;
    std::string shown = unquoted(words[i]);
    if (looksLikeAddress(shown)) return openAddress(shown, inHostCharset(shown));
    winnames::Resolved name = hostName(shown);
    struct stat st;
    if (stat(name.host.c_str(), &st) != 0) {
        fail(std::string(text::kStartNotFoundStart) + shown + std::string(text::kStartNotFoundEnd));
    }
    return openFile(shown, asArgument(name.host), wait);
}

// A web address goes to the browser; a file or folder only to a desktop's opener, as a Windows
// explorer window would show it.
int explorer(Interpreter&, std::string_view arguments) {
    std::string shown(trimmed(unquoted(arguments)));
    if (shown.empty()) return 0;
    if (looksLikeAddress(shown)) return openAddress(shown, inHostCharset(shown));
    if (!haveDesktop()) {
        fail(std::string(text::kCannotOpenStart) + shown + std::string(text::kNoDesktopEnd));
    }
    std::string said;
    switch (openOnDesktop(asArgument(hostName(shown).host), false, said)) {
        case Desktop::kOpened:
            return 0;
        case Desktop::kMissing:
            fail(std::string(text::kCannotOpenStart) + shown + std::string(text::kNoOpenerEnd));
        case Desktop::kFailed:
            break;
    }
    fail(said + std::string(text::kCannotOpenStart) + shown + std::string(text::kDesktopFailedEnd));
}

}  // namespace tolvandrick::hostcmd::verbs
