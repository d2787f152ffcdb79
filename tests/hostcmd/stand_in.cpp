/*
 * Gives each test its own drive tree and runs the interpreter in it as a child process. SetUp lays
 * out the folders and environment, which a test may still change before it calls run. run stores
 * the batch file, spawns the program, waits for it and returns its status with what it wrote.
 * Output comes back through two files or, with onTerminal set, through a pseudo-terminal.
 */
#include "stand_in.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/charset.h"

namespace tolvandrick::testing {

namespace fs = std::filesystem;

void StandIn::SetUp() {
    root = folder_.path();
    work = root / "work";
    home = root / "home";
    fs::create_directories(work);
    fs::create_directories(home);
    environment = {
        {"TOLVANDRICK_DRIVE_ROOT", root.string()},
        {"HOME", home.string()},
        {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
        {"LANG", "C.UTF-8"},
    };
}

std::string StandIn::batch(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (auto line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

StandIn::Result StandIn::run(std::string_view batchBytes, const std::string& name) {
    write(name, batchBytes);
    // Both files lie beside the drive root, not in it, so the batch file sees no stray entries:
    // for a root /tmp/a they are /tmp/a.out and /tmp/a.err.
    fs::path out = root.parent_path() / (root.filename().string() + ".out");
    fs::path err = root.parent_path() / (root.filename().string() + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A command that reads its input meets end of file at once instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int master = -1;
    int slave = -1;
    if (onTerminal) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0) ADD_FAILURE() << "no pseudo-terminal to be had";
        grantpt(master);
        unlockpt(master);
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        termios raw;
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        winsize size{};
        // Set before the spawn, so the child finds this size from its first query.
        size.ws_row = terminalRows;
        size.ws_col = terminalColumns;
        ioctl(slave, TIOCSWINSZ, &size);
        posix_spawn_file_actions_adddup2(&actions, slave, 1);
        posix_spawn_file_actions_adddup2(&actions, slave, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    std::vector<std::string> env;
    for (const auto& [k, v] : environment) env.push_back(k + "=" + v);
    std::vector<char*> envp;
    // The pointers reach into the strings of env, so env must be complete first: a later push_back
    // could move them.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = TOLVANDRICK_CMD_PATH;
    std::string batchName = name;
    char* argv[] = {program.data(), batchName.data(), nullptr};
    pid_t pid;
    Result result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // The status stays -1 when the spawn fails, and is -1 too when a signal ended the child.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (onTerminal) {
        // The slave is still open here, so what the child wrote waits in the master.
        fcntl(master, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            result.out.append(buffer, n);
        close(slave);
        close(master);
        return result;
    }
    result.out = readBytes(out);
    result.err = readBytes(err);
    fs::remove(out);
    fs::remove(err);
    return result;
}

fs::path StandIn::at(std::string_view cp936) const {
    // A name that doesn't convert is used byte for byte.
    return work / cp936ToUtf8(cp936).value_or(std::string(cp936));
}

bool StandIn::exists(std::string_view cp936) const {
    // The link itself is asked about, so a dangling one counts as existing, whereas isFolder
    // follows links.
    return fs::exists(fs::symlink_status(at(cp936)));
}

bool StandIn::isFolder(std::string_view cp936) const {
    return fs::is_directory(at(cp936));
}

Cp936 StandIn::read(std::string_view cp936) const {
    return readBytes(at(cp936));
}

void StandIn::write(std::string_view cp936, std::string_view bytes) const {
    writeBytes(at(cp936), bytes);
}

}  // namespace tolvandrick::testing
