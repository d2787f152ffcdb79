#include "platform/posix/child_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "platform/files.h"
#include "platform/posix/cpu_pinning.h"
#include "platform/posix/exit_signals.h"
#include "platform/posix/kept_spellings.h"
#include "platform/posix/letter_case.h"

extern char** environ;

namespace tolvandrick::posix {
namespace {

constexpr const char* kInterpreterName = "tolvandrick-cmd";

void waitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Stops the child, for the program to stop with it: once it is stopped, nothing it writes can
// land on the user's screen. False when it ended instead, with its status.
bool stopChild(pid_t child, int& status) {
    kill(child, SIGTSTP);
    pid_t seen;
    while ((seen = waitpid(child, &status, WUNTRACED)) < 0 && errno == EINTR) {
    }
    return seen == child && WIFSTOPPED(status);
}

// The job-control signals come through while the program waits for the child, so that a stop
// asked for during a build stops the program at once. Every signal is blocked on the way in;
// the program's own mask is back on the way out. Gives the child's status as waitpid gives it.
int waitFor(pid_t child, TerminalHandover& terminal) {
    const sigset_t mask = exitsignals::waitMaskAfterStarting();
    for (;;) {
        sigprocmask(SIG_SETMASK, &mask, nullptr);  // one blocked till now is delivered here
        const bool stop = exitsignals::takeStopRequest();
        int status = 0;
        const pid_t ended = stop ? -1 : waitpid(child, &status, 0);
        const int error = errno;
        exitsignals::unblockAfterStarting();
        if (stop) {
            const bool running = stopChild(child, status);
            terminal.stopWhileHandedOver();
            if (!running) return status;
            kill(child, SIGCONT);  // continued with the program, however it was continued
        } else if (ended >= 0 || error != EINTR) {
            return ended >= 0 ? status : 0;
        }
    }
}

// Every folder of a build costs one child, so it starts the cheapest way there is, with vfork:
// the child shares the program's memory and stack until execve, so nothing is copied and no
// stack is made for it. It calls nothing but execve: every signal stays blocked, as the caller
// blocked them, until the stand-in sets its own mask first thing, so no handler of the
// program's can run in it, and execve itself gives every handled signal its default action (an
// ignored one stays ignored). A failed start is told through the shared memory, as the C
// library's own posix_spawn tells it. Gives the child, or -1 with the error number in failure.
pid_t startChild(const char* program, char* const argv[], char* const envp[], int& failure) {
    volatile int startError = 0;
    const pid_t child = vfork();  // NOLINT(clang-analyzer-security.insecureAPI.vfork): see above
    if (child == 0) {
        execve(program, argv, envp);
        startError = errno;  // NOLINT(clang-analyzer-unix.Vfork): only reads what execve set
        _exit(127);
    }
    if (child < 0) {
        failure = errno;
        return -1;
    }
    failure = startError;
    if (failure == 0) return child;
    waitFor(child);
    return -1;
}

}  // namespace

std::string batchNameOf(std::string_view commandLine) {
    std::size_t start = commandLine.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    commandLine.remove_prefix(start);
    if (commandLine.front() == '"') {
        commandLine.remove_prefix(1);
        return std::string(commandLine.substr(0, commandLine.find('"')));
    }
    return std::string(commandLine.substr(0, commandLine.find(' ')));
}

namespace {

// The folder of the running program, with its trailing "/"; empty when it cannot be known.
std::string programFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<std::size_t>(n));
    return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

std::string interpreterBesideProgram() {
    const std::string folder = programFolder();
    return folder.empty() ? std::string() : folder + kInterpreterName;
}

std::vector<std::string> interpreterPlaces() {
    std::vector<std::string> places;
#ifdef TOLVANDRICK_INTERPRETER_FROM_PROGRAM
    // The path from the program's folder, its "../" taken off the folder, as a user reads it.
    std::string folder = programFolder();
    std::string_view path = TOLVANDRICK_INTERPRETER_FROM_PROGRAM;
    while (path.substr(0, 3) == "../" && folder.size() > 1) {
        folder.erase(folder.rfind('/', folder.size() - 2) + 1);
        path.remove_prefix(3);
    }
    if (!folder.empty()) places.push_back(folder + std::string(path));
#endif
    places.push_back(interpreterBesideProgram());
    return places;
}

std::string interpreterPlace() {
    const std::vector<std::string> places = interpreterPlaces();
    for (const std::string& place : places) {
        if (!place.empty() && access(place.c_str(), X_OK) == 0) return place;
    }
    return places.back();
}

PosixChildStarter::PosixChildStarter(std::string interpreter, TerminalHandover& terminal,
                                     const std::string& localeCharset)
    : interpreter_(std::move(interpreter)), terminal_(terminal) {
    if (!localeCharset.empty()) {
        charsetEntry_ = std::string(kCharsetVariable) + "=" + localeCharset;
    }
}

namespace {

bool isEntryOf(std::string_view entry, std::string_view variable) {
    return entry.size() > variable.size() && entry.substr(0, variable.size()) == variable &&
           entry[variable.size()] == '=';
}

}  // namespace

// The program's own environment, with the charset of its locale for the stand-in, when the
// program is pinned for the start the CPUs it is to take back, and the new name it knows to
// have no twin; one the program itself was handed never reaches the stand-in. What it keeps
// of its own is looked for again only when its environment changed.
std::vector<char*> PosixChildStarter::childEnvironment(const PinnedToThisCpu& pin) {
    std::size_t count = 0;
    while (environ[count] != nullptr) ++count;
    if (!std::equal(environ, environ + count, seenEnvironment_.begin(), seenEnvironment_.end())) {
        seenEnvironment_.assign(environ, environ + count);
        keptEnvironment_.clear();
        for (char* entry : seenEnvironment_) {
            bool replaced = (!charsetEntry_.empty() && isEntryOf(entry, kCharsetVariable)) ||
                            isEntryOf(entry, kCpusVariable) ||
                            isEntryOf(entry, winnames::kNewNameVariable);
            if (!replaced) keptEnvironment_.push_back(entry);
        }
    }
    std::vector<char*> entries;
    entries.reserve(keptEnvironment_.size() + 4);
    entries.assign(keptEnvironment_.begin(), keptEnvironment_.end());
    if (!charsetEntry_.empty()) entries.push_back(charsetEntry_.data());
    if (!newNameEntry_.empty()) entries.push_back(newNameEntry_.data());
    if (pin.pinned()) {
        if (cpusEntry_.empty() || !CPU_EQUAL(&handedCpus_, &pin.before())) {
            handedCpus_ = pin.before();
            cpusEntry_ = std::string(kCpusVariable) + "=" + cpuList(handedCpus_);
        }
        entries.push_back(cpusEntry_.data());
    }
    entries.push_back(nullptr);
    return entries;
}

bool PosixChildStarter::runAndWait(std::string_view commandLine, const BatchFacts& facts) {
    const std::string batch = batchNameOf(commandLine);
    if (batch.empty() || interpreter_.empty()) return false;
    const std::string batchPath = hostFileName(batch);
    keptSpellings::beforeCommand(facts.madeFolder);
    newNameEntry_.clear();
    if (!facts.madeFolder.empty()) {
        const std::string newName = keptSpellings::newNameOf(facts.madeFolder);
        if (!newName.empty())
            newNameEntry_ = std::string(winnames::kNewNameVariable) + "=" + newName;
    }

    std::string program = interpreter_;
    std::string argument = batchPath;
    char* argv[] = {program.data(), argument.data(), nullptr};

    terminal_.handOver(facts.madeFolder.empty() ? ChildNeeds::kTerminal : ChildNeeds::kOutputOnly);
    exitsignals::blockWhileStarting();
    int failure = 0;
    // Pinned while a build makes its folders, else until the child has ended.
    std::optional<PinnedToThisCpu> ownPin;
    const PinnedToThisCpu* making = keptSpellings::makingPin();
    if (making == nullptr) ownPin.emplace();
    const PinnedToThisCpu& pin = making != nullptr ? *making : *ownPin;
    std::vector<char*> environment = childEnvironment(pin);
    const pid_t child = startChild(program.c_str(), argv, environment.data(), failure);
    if (failure == 0) {
        exitsignals::setChild(child);
        const int status = waitFor(child, terminal_);
        exitsignals::setChild(0);
        exitsignals::childEnded(status);
    } else {
        exitsignals::unblockAfterStarting();
    }
    terminal_.takeBack();
    return failure == 0;
}

}  // namespace tolvandrick::posix
