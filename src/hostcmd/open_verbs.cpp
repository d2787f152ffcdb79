// start and explorer: a file or a web address opened with another program. Programs are
// started straight from their argument lists, never through a shell, so a name from the batch
// line can never become a command.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "core/ascii.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/command_line.h"
#include "hostcmd/output.h"
#include "hostcmd/verb_support.h"
#include "hostcmd/verbs.h"
#include "platform/host.h"

extern char** environ;

namespace tolvandrick::hostcmd::verbs {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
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

std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

// Starts a program in a session of its own, its standard handles on /dev/null so that nothing
// it prints lands on the program's screen later. Gives the errno of a failed start, or 0.
int startDetached(std::vector<std::string> words) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<char*> argv = argvOf(words);
    pid_t pid;
    int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

volatile sig_atomic_t gWaitedFor = 0;

// The program passes its own end on to the interpreter; the program the interpreter waits for
// shares the terminal and must not stay behind on it, so it gets the signal too.
void passOnAndEnd(int signal) {
    const pid_t child = gWaitedFor;
    if (child > 0) kill(child, signal);
    raise(signal);  // reset on entry: the usual end once the handler returns
}

// Runs a program on the terminal and waits for it: the editor shares the terminal. Like
// system(), the waiting side ignores Ctrl-C and Ctrl-\ meant for the program on the terminal;
// a SIGTERM or SIGHUP ends both.
int runAndWait(std::vector<std::string> words) {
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
    int status;
    while (error == 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    gWaitedFor = 0;
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGHUP, &oldHup, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return error;
}

// $VISUAL, else $EDITOR, split at blanks: "emacs -nw" is a program and its option.
std::vector<std::string> editorCommand() {
    const char* editor = isSet("VISUAL") ? std::getenv("VISUAL") : std::getenv("EDITOR");
    std::vector<std::string> words;
    if (editor == nullptr) return words;
    std::string word;
    for (const char* p = editor;; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    return words;
}

// A host path handed to another program; one that begins with "-" would be read as an option.
std::string asArgument(const std::string& host) {
    return !host.empty() && host[0] == '-' ? "./" + host : host;
}

std::string inHostCharset(const std::string& cp936) {
    if (ascii::isAscii(cp936)) return cp936;
    return cp936ToUtf8(cp936).value_or(cp936);
}

void openOnDesktop(const std::string& what, const std::string& shown) {
    if (!haveDesktop()) {
        fail(std::string(text::kCannotOpenStart) + shown + std::string(text::kNoDesktopEnd));
    }
    if (startDetached({"xdg-open", what}) != 0) {
        fail(std::string(text::kCannotOpenStart) + shown + std::string(text::kNoOpenerEnd));
    }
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
    if (looksLikeAddress(shown)) {
        openOnDesktop(inHostCharset(shown), shown);
        return 0;
    }
    winnames::Resolved name = hostName(shown);
    struct stat st;
    if (stat(name.host.c_str(), &st) != 0) {
        fail(std::string(text::kStartNotFoundStart) + shown + std::string(text::kStartNotFoundEnd));
    }
    std::string file = asArgument(name.host);
    if (haveDesktop()) {
        std::vector<std::string> opener = {"xdg-open", file};
        if ((wait ? runAndWait(opener) : startDetached(opener)) == 0) return 0;
    }
    std::vector<std::string> editor = editorCommand();
    if (editor.empty()) failWith(text::kNoProgram);
    editor.push_back(file);
    if (runAndWait(editor) != 0) {
        fail(std::string(text::kCannotOpenStart) + shown + std::string(text::kNoEditorEnd));
    }
    return 0;
}

int explorer(Interpreter&, std::string_view arguments) {
    std::string shown(trimmed(unquoted(arguments)));
    if (shown.empty()) return 0;
    if (looksLikeAddress(shown)) {
        openOnDesktop(inHostCharset(shown), shown);
    } else {
        openOnDesktop(asArgument(hostName(shown).host), shown);
    }
    return 0;
}

}  // namespace tolvandrick::hostcmd::verbs
