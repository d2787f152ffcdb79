// The cost of a build per folder, measured through the real program on a pseudo-terminal, next
// to the floor of one child start: N posix_spawn + wait of /bin/true, in the same run.
//
// Usage: build_bench [--program PATH] [--sizes 100,1000,10000]
// It makes a temporary folder per size, writes a balanced outline of depth 4 there, starts the
// program as a user would (menu "3", location "2", the file's path), reads the screen for the
// completion line, and prints seconds per folder, the ratio to the floor, peak memory and whether
// every folder exists.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Names of mixed ASCII and Chinese, as CP936 bytes: "目录" (C4 BF C2 BC) and "项" (CF EE).
std::string folderName(int level, int index) {
    static const char* const kWords[] = {"\xC4\xBF\xC2\xBC", "\xCF\xEE", "Part", "\xD7\xE9"};
    return std::string(kWords[level % 4]) + "_" + std::to_string(level) + "_" +
           std::to_string(index);
}

// A balanced tree of depth 4 written depth first, cut off after `lines` lines. Returns the
// relative UTF-8 paths of the folders the build must make.
std::vector<std::string> writeOutline(const fs::path& file, int lines) {
    int branching = 1;
    while (branching + branching * branching + branching * branching * branching +
               branching * branching * branching * branching <
           lines)
        ++branching;
    std::ofstream out(file, std::ios::binary);
    std::vector<std::string> expected;
    std::vector<std::string> stack(4);
    int written = 0;
    // Depth-first walk over indices at four levels.
    std::vector<int> index(4, 0);
    std::function<void(int)> walk = [&](int level) {
        for (int i = 0; i < branching && written < lines; ++i) {
            std::string name = folderName(level, i);
            out << std::string(level, '\t') << name << "\r\n";
            ++written;
            stack[level] = name;
            std::string path;
            for (int l = 0; l <= level; ++l) path += (l ? "/" : "") + stack[l];
            expected.push_back(path);
            if (level < 3) walk(level + 1);
        }
    };
    walk(0);
    return expected;
}

std::string utf8(const std::string& cp936) {
    // The folder names use three known characters only.
    std::string out;
    for (std::size_t i = 0; i < cp936.size(); ++i) {
        auto b = static_cast<unsigned char>(cp936[i]);
        if (b < 0x80) {
            out += cp936[i];
            continue;
        }
        std::string pair = cp936.substr(i, 2);
        ++i;
        if (pair == "\xC4\xBF") out += "\xE7\x9B\xAE";       // 目
        else if (pair == "\xC2\xBC") out += "\xE5\xBD\x95";  // 录
        else if (pair == "\xCF\xEE") out += "\xE9\xA1\xB9";  // 项
        else if (pair == "\xD7\xE9") out += "\xE7\xBB\x84";  // 组
    }
    return out;
}

// The screens are read as the terminal shows them, in UTF-8, and this file is UTF-8.
std::string u8text(const char* text) { return text; }

class PtyProgram {
public:
    PtyProgram(const std::string& program, const fs::path& home, const fs::path& work) {
        struct winsize size {};
        size.ws_row = 22;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            setenv("HOME", home.c_str(), 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            setenv("TERM", "xterm", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("EDITOR", "true", 1);
            if (chdir(work.c_str()) != 0) _exit(126);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~PtyProgram() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }

    // Reads until `text` has appeared after the last call's mark; false on time-out or exit.
    bool waitFor(const std::string& text, double timeoutSeconds) {
        auto start = Clock::now();
        for (;;) {
            auto found = seen_.find(text, mark_);
            if (found != std::string::npos) {
                mark_ = found + text.size();
                return true;
            }
            if (secondsSince(start) > timeoutSeconds) return false;
            if (!readSome(200)) return seen_.find(text, mark_) != std::string::npos;
        }
    }
    // 1 when first shows up, 2 when second does, 0 on time-out or exit.
    int waitForEither(const std::string& first, const std::string& second, double timeoutSeconds) {
        auto start = Clock::now();
        for (;;) {
            auto a = seen_.find(first, mark_);
            if (a != std::string::npos) {
                mark_ = a + first.size();
                return 1;
            }
            if (seen_.find(second, mark_) != std::string::npos) return 2;
            if (secondsSince(start) > timeoutSeconds || !readSome(200)) return 0;
        }
    }
    void send(const std::string& keys) {
        if (write(master_, keys.data(), keys.size()) < 0) std::perror("write");
    }
    // Waits for the end; returns the peak resident memory in KiB.
    long waitForExit(int& status) {
        struct rusage usage {};
        for (;;) {
            readSome(50);
            pid_t r = wait4(pid_, &status, WNOHANG, &usage);
            if (r == pid_) {
                reaped_ = true;
                return usage.ru_maxrss;
            }
        }
    }
    std::string tail() const { return seen_.substr(seen_.size() > 800 ? seen_.size() - 800 : 0); }

private:
    bool readSome(int waitMs) {
        struct pollfd p {master_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return true;
        char buffer[65536];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            seen_.append(buffer, static_cast<std::size_t>(n));
            // Keep the tail only: a 10,000-folder build repaints its screen 20,000 times.
            if (seen_.size() > (1u << 20) && mark_ > (1u << 19)) {
                seen_.erase(0, mark_);
                mark_ = 0;
            }
            return true;
        }
        return n < 0 && errno == EAGAIN;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string seen_;
    std::size_t mark_ = 0;
};

double spawnFloor(int count) {
    const char* argv[] = {"/bin/true", nullptr};
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        pid_t pid;
        if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            std::perror("posix_spawn");
            std::exit(1);
        }
        int status;
        waitpid(pid, &status, 0);
    }
    return secondsSince(start) / count;
}

// Peak memory of one stand-in run on a one-folder batch file, the one the builder writes.
long standInPeak(const fs::path& interpreter, const fs::path& dir) {
    std::ofstream(dir / "Open.bat", std::ios::binary)
        << "@echo off\r\nmd \"" << folderName(0, 0) << "\\x\"\r\ndel Open.bat\r\n";
    std::string bat = (dir / "Open.bat").string();
    const char* argv[] = {interpreter.c_str(), bat.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string cwd = fs::current_path().string();
    fs::current_path(dir);
    pid_t pid;
    posix_spawn(&pid, interpreter.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    int status;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    fs::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    return usage.ru_maxrss;
}

// Seconds of three stand-in runs of the start-up commands, the floor of the start-up.
double startUpFloor(const fs::path& interpreter, const fs::path& dir) {
    const char* commands[] = {"chcp 936", "MODE con: COLS=80 LINES=22", "title Tolvandrick"};
    std::string cwd = fs::current_path().string();
    fs::current_path(dir);
    auto start = Clock::now();
    for (const char* command : commands) {
        std::ofstream(dir / "Open.bat", std::ios::binary)
            << "@echo off\r\n" << command << "\r\ndel Open.bat\r\n";
        const char* argv[] = {interpreter.c_str(), "Open.bat", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid;
        posix_spawn(&pid, interpreter.c_str(), &actions, nullptr, const_cast<char**>(argv),
                    environ);
        int status;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    double seconds = secondsSince(start);
    fs::current_path(cwd);
    return seconds;
}

struct Result {
    int lines = 0;
    double buildSeconds = 0;
    double floorPerSpawn = 0;
    double startToMenu = 0;
    double startFloor = 0;
    long programPeakKiB = 0;
    long standInPeakKiB = 0;
    std::size_t missing = 0;
    int exitStatus = -1;
};

Result benchOne(const std::string& program, int lines) {
    Result r;
    r.lines = lines;
    fs::path root = fs::temp_directory_path() / ("tolvandrick-bench-" + std::to_string(getpid()) +
                                                 "-" + std::to_string(lines));
    fs::remove_all(root);
    fs::path home = root / "home";
    fs::path work = root / "work";
    fs::create_directories(home);
    fs::create_directories(work);
    fs::path outline = root / "outline.txt";
    std::vector<std::string> expected = writeOutline(outline, lines);
    fs::path interpreter = fs::path(program).parent_path() / "tolvandrick-cmd";

    r.startFloor = startUpFloor(interpreter, root);
    auto started = Clock::now();
    PtyProgram p(program, home, work);
    const double kLong = 3600;
    if (!p.waitFor(u8text("请按任意键继续..."), 30)) {
        std::cerr << "no start-up screen:\n" << p.tail() << "\n";
        std::exit(1);
    }
    r.startToMenu = secondsSince(started);
    auto step = [&](const std::string& keys, const char* screen) {
        p.send(keys);
        if (!p.waitFor(u8text(screen), 30)) {
            std::cerr << "no screen \"" << screen << "\" after the keys:\n" << p.tail() << "\n";
            std::exit(1);
        }
    };
    step(" ", "[0]:退出软件");
    step("3", "[0]返回主面板");
    step("2", "发生错误概不负责）：");
    p.send(outline.string());
    p.send("\r");
    auto buildStart = Clock::now();
    if (p.waitForEither(u8text("已完成！"), u8text("无法找到"), kLong) != 1) {
        std::cerr << "no completion line:\n" << p.tail() << "\n";
        std::exit(1);
    }
    r.buildSeconds = secondsSince(buildStart);
    step(" ", "[0]:退出软件");
    step("0", "请按[Q]键升级软件");
    p.send("x");
    int status = 0;
    r.programPeakKiB = p.waitForExit(status);
    r.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    for (const auto& path : expected) {
        if (!fs::is_directory(work / utf8(path))) ++r.missing;
    }
    // The build runs one child per folder, one for each of the four commands around it (copy,
    // listing, its deletion, the working copy's deletion); the floor is as many spawns.
    r.floorPerSpawn = spawnFloor(static_cast<int>(expected.size()));
    r.standInPeakKiB = standInPeak(interpreter, root);
    fs::remove_all(root);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    std::vector<int> sizes = {100, 1000, 10000};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--program" && i + 1 < argc) {
            program = argv[++i];
        } else if (a == "--sizes" && i + 1 < argc) {
            sizes.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) sizes.push_back(std::stoi(item));
        } else {
            std::cerr << "usage: build_bench [--program PATH] [--sizes 100,1000,10000]\n";
            return 2;
        }
    }
    if (program.empty()) {
        program = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "tolvandrick")
                      .string();
    }
    std::printf("%8s %10s %12s %12s %8s %12s %12s %10s %10s %8s\n", "lines", "build s",
                "s/folder", "floor s", "ratio", "start->menu", "3 starts", "peak KiB",
                "cmd KiB", "missing");
    std::fflush(stdout);
    bool ok = true;
    for (int lines : sizes) {
        Result r = benchOne(program, lines);
        double perFolder = r.buildSeconds / r.lines;
        std::printf("%8d %10.3f %12.6f %12.6f %8.3f %12.4f %12.4f %10ld %10ld %8zu\n", r.lines,
                    r.buildSeconds, perFolder, r.floorPerSpawn, perFolder / r.floorPerSpawn,
                    r.startToMenu, r.startFloor, r.programPeakKiB, r.standInPeakKiB, r.missing);
        std::fflush(stdout);
        if (r.missing != 0 || r.exitStatus != 0) ok = false;
    }
    return ok ? 0 : 1;
}
