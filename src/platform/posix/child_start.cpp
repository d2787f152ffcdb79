#include "platform/posix/child_start.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "core/host_names.h"
#include "platform/posix/exit_signals.h"

extern char** environ;

namespace tolvandrick::posix {
namespace {

constexpr const char* kInterpreterName = "tolvandrick-cmd";

void waitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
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

std::string interpreterBesideProgram() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<std::size_t>(n));
    std::size_t slash = program.rfind('/');
    return program.substr(0, slash + 1) + kInterpreterName;
}

PosixChildStarter::PosixChildStarter(std::string interpreter, TerminalHandover& terminal,
                                     const std::string& localeCharset)
    : interpreter_(std::move(interpreter)), terminal_(terminal) {
    if (!localeCharset.empty()) {
        charsetEntry_ = std::string(kCharsetVariable) + "=" + localeCharset;
    }
}

// The program's own environment, with the charset of its locale for the stand-in.
std::vector<char*> PosixChildStarter::childEnvironment() {
    std::vector<char*> entries;
    const std::string prefix = std::string(kCharsetVariable) + "=";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool replaced =
            !charsetEntry_.empty() && std::string_view(*entry).substr(0, prefix.size()) == prefix;
        if (!replaced) entries.push_back(*entry);
    }
    if (!charsetEntry_.empty()) entries.push_back(charsetEntry_.data());
    entries.push_back(nullptr);
    return entries;
}

bool PosixChildStarter::runAndWait(std::string_view commandLine) {
    const std::string batch = batchNameOf(commandLine);
    if (batch.empty() || interpreter_.empty()) return false;
    const std::string batchPath = hostFileName(batch);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string program = interpreter_;
    std::string argument = batchPath;
    char* argv[] = {program.data(), argument.data(), nullptr};

    std::vector<char*> environment = childEnvironment();

    terminal_.handOver();
    exitsignals::blockWhileStarting();
    pid_t child = 0;
    const int failure =
        posix_spawn(&child, program.c_str(), nullptr, &attributes, argv, environment.data());
    if (failure == 0) exitsignals::setChild(child);
    exitsignals::unblockAfterStarting();
    posix_spawnattr_destroy(&attributes);
    if (failure == 0) {
        waitFor(child);
        exitsignals::setChild(0);
    }
    terminal_.takeBack();
    return failure == 0;
}

}  // namespace tolvandrick::posix
