// start and explorer: a file or a web address opened with another program, found the way a
// Debian or Ubuntu system finds one. Programs are started straight from their argument lists,
// never through a shell, so a name from the batch line can never become a command.

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "core/ascii.h"
#include "core/cp936.h"
#include "hostcmd/batch_line.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/output.h"
#include "hostcmd/program_start.h"
#include "hostcmd/verb_support.h"
#include "hostcmd/verbs.h"
#include "platform/posix/terminal_type.h"
#include "platform/user_text.h"

namespace tolvandrick::hostcmd::verbs {
namespace {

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

// What a program printed, in CP936, as lines to be shown: its control bytes are no text (an
// escape sequence would act on the terminal), and a flood is cut short (runAway keeps the first
// bytes only).
std::string shownLines(std::string_view host) {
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

// xdg-open, away from the terminal: a failure gives its words in said. With wait ("start /wait")
// it is waited for to its end.
Desktop openOnDesktop(const std::string& target, bool wait, std::string& said) {
    const AwayRun run =
        runAway({"xdg-open", target}, wait ? std::nullopt : std::optional<int>(kDesktopAnswerMs));
    if (!run.started) return Desktop::kMissing;
    // Still at work, ended well, or out of sight: the desktop has it. A shell's "cannot run"
    // (126) or "not found" (127) is no opener at all.
    const int code = run.exitStatus.value_or(-1);  // -1: a signal ended it
    if (!run.ended || code == 0) return Desktop::kOpened;
    if (code == 126 || code == 127) return Desktop::kMissing;
    said = shownLines(run.printed);
    return Desktop::kFailed;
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

enum class Outcome { kOpened, kFailed, kMissing };

// A program that cannot be started, or that ends as a shell's "cannot run" (126) or "not
// found" (127) does, leaves it to the next one, as sensible-editor does.
Outcome onTerminal(const Words& words) {
    int status = 0;
    if (runOnTerminal(words, status) != 0) return Outcome::kMissing;
    programScreenBack();
    if (status == 126 || status == 127) return Outcome::kMissing;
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

// The file's name as the disk spells it ("Learn.Txt", which "learn.txt" found), the folders before
// it as given: the name the user looks for.
std::string spelledAsOnDisk(const std::string& shown, const std::string& host) {
    std::size_t base = 0;
    for (std::size_t i = 0; i < shown.size(); i += cp936::characterLength(shown, i)) {
        if (shown[i] == '\\' || shown[i] == '/' || shown[i] == ':') base = i + 1;
    }
    const std::size_t slash = host.rfind('/');
    return shown.substr(0, base) +
           winnames::inCp936(slash == std::string::npos ? host : host.substr(slash + 1));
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
    return openFile(spelledAsOnDisk(shown, name.host), asArgument(name.host), wait);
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
