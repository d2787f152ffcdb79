// The cost of a build per folder, measured through the real program on a pseudo-terminal, next
// to the floor of one child start: posix_spawn + wait of /bin/true, measured right before and
// right after each build.
//
// Usage: build_bench [--program PATH] [--sizes 100,1000,10000] [--repeat 3] [--shape balanced]
//                    [--startups 15]
// For each size and each repeat it makes a temporary folder, writes an outline there (a balanced
// tree of depth 4, or with --shape flat one folder beside the other), starts the program as a
// user would (menu "3", location "2", the file's path), reads the screen for the completion line,
// and prints the medians over the repeats: seconds per folder, the floor and their ratio; the time
// from start to the start-up screen next to three direct runs of the stand-in on a terminal of
// their own and next to the program's own start and end off a terminal; the peak resident memory
// of the program and of one stand-in run; and whether every folder exists. A last line gives the
// start-up alone, the medians of --startups runs.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Names of mixed ASCII and Chinese, as CP936 bytes: "目录" (C4 BF C2 BC), "项" (CF EE), "组"
// (D7 E9).
std::string folderName(int level, int index) {
    static const char* const kWords[] = {"\xC4\xBF\xC2\xBC", "\xCF\xEE", "Part", "\xD7\xE9"};
    return std::string(kWords[level % 4]) + "_" + std::to_string(level) + "_" +
           std::to_string(index);
}

std::string utf8(const std::string& cp936) {
    // The folder names use four known characters only.
    std::string out;
    for (std::size_t i = 0; i < cp936.size(); ++i) {
        auto b = static_cast<unsigned char>(cp936[i]);
        if (b < 0x80) {
            out += cp936[i];
            continue;
        }
        std::string pair = cp936.substr(i, 2);
        ++i;
        if (pair == "\xC4\xBF")
            out += "\xE7\x9B\xAE";  // 目
        else if (pair == "\xC2\xBC")
            out += "\xE5\xBD\x95";  // 录
        else if (pair == "\xCF\xEE")
            out += "\xE9\xA1\xB9";  // 项
        else if (pair == "\xD7\xE9")
            out += "\xE7\xBB\x84";  // 组
    }
    return out;
}

// The outline, written depth first and cut off after `lines` lines: a balanced tree of depth 4,
// or every folder at the top. Gives the relative UTF-8 paths of the folders the build must make.
std::vector<std::string> writeOutline(const fs::path& file, int lines, bool flat) {
    const int depth = flat ? 1 : 4;
    int branching = flat ? lines : 1;
    while (branching + branching * branching + branching * branching * branching +
               branching * branching * branching * branching <
           lines)
        ++branching;
    std::ofstream out(file, std::ios::binary);
    std::vector<std::string> expected;
    std::vector<std::string> stack(4);
    int written = 0;
    std::function<void(int)> walk = [&](int level) {
        for (int i = 0; i < branching && written < lines; ++i) {
            // Each name of a flat outline takes its word by its place: one word alone in every
            // line ("目录" is valid UTF-8 as well) would make the file read as UTF-8.
            std::string name = flat ? folderName(i % 4, i) : folderName(level, i);
            out << std::string(level, '\t') << name << "\r\n";
            ++written;
            stack[level] = name;
            std::string path;
            for (int l = 0; l <= level; ++l) path += (l ? "/" : "") + stack[l];
            expected.push_back(utf8(path));
            if (level + 1 < depth) walk(level + 1);
        }
    };
    walk(0);
    return expected;
}

// A pseudo-terminal whose output nobody looks at, read all the time so that no writer waits.
class DrainedTerminal {
  public:
    DrainedTerminal() {
        struct winsize size {};
        size.ws_row = 22;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        reader_ = std::thread([this] {
            char buffer[4096];
            while (read(master_, buffer, sizeof buffer) > 0) {
            }
        });
    }
    ~DrainedTerminal() {
        close(slave_);  // the reader sees the end once no one holds the slave side
        reader_.join();
        close(master_);
    }
    int slave() const { return slave_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
};

// Starts a program on a terminal of its own (a new session whose controlling terminal is the
// slave side), with posix_spawn as the floor is measured, so the bench's own size costs
// nothing.
class PtyProgram {
  public:
    PtyProgram(const std::string& program, const fs::path& home, const fs::path& work) {
        struct winsize size {};
        size.ws_row = 22;
        size.ws_col = 80;
        int slave = -1;
        char name[128];
        if (openpty(&master_, &slave, name, nullptr, &size) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        close(slave);
        std::vector<std::string> env = environmentFor(home);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, master_);
        posix_spawn_file_actions_addopen(&actions, 0, name, O_RDWR, 0);  // becomes controlling
        posix_spawn_file_actions_adddup2(&actions, 0, 1);
        posix_spawn_file_actions_adddup2(&actions, 0, 2);
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        std::string path = program;
        char* argv[] = {path.data(), nullptr};
        if (posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv, envp.data()) != 0) {
            std::perror("posix_spawn");
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~PtyProgram() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }

    static std::vector<std::string> environmentFor(const fs::path& home) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string_view entry = *e;
            std::string_view key = entry.substr(0, entry.find('='));
            if (key == "HOME" || key == "LANG" || key == "LC_ALL" || key == "TERM" ||
                key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "EDITOR" || key == "VISUAL")
                continue;
            env.emplace_back(entry);
        }
        env.push_back("HOME=" + home.string());
        env.push_back("LANG=C.UTF-8");
        env.push_back("LC_ALL=C.UTF-8");
        env.push_back("TERM=xterm");
        env.push_back("EDITOR=true");
        return env;
    }

    // Reads until `text` has appeared after the last call's mark; false on time-out or exit.
    bool waitFor(const std::string& text, double timeoutSeconds) {
        return waitForEither(text, {}, timeoutSeconds) == 1;
    }
    // 1 when `wanted` shows up, 2 when one of `failures` does, 0 on time-out or exit. Only the new
    // bytes are searched, so a long build costs the reader nothing per screen.
    int waitForEither(const std::string& wanted, const std::vector<std::string>& failures,
                      double timeoutSeconds) {
        auto start = Clock::now();
        std::size_t keep = wanted.size();
        for (const auto& f : failures) keep = std::max(keep, f.size());
        std::size_t from = mark_;
        for (;;) {
            auto a = seen_.find(wanted, from);
            if (a != std::string::npos) {
                mark_ = a + wanted.size();
                return 1;
            }
            for (const auto& f : failures) {
                if (seen_.find(f, from) != std::string::npos) return 2;
            }
            from = std::max(mark_, seen_.size() > keep ? seen_.size() - keep : 0);
            if (secondsSince(start) > timeoutSeconds || !readSome(200)) return 0;
            trim(from);
        }
    }
    void send(const std::string& keys) {
        if (write(master_, keys.data(), keys.size()) < 0) std::perror("write");
    }
    // The program's peak resident memory so far, from the kernel's high-water mark of its own
    // address space (a child's rusage would count the parent's size at the start as well).
    long peakKiB() const { return statusValue(pid_, "VmHWM:"); }
    void waitForExit(int& status) {
        for (;;) {
            readSome(50);
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return;
            }
        }
    }
    std::string tail() const { return seen_.substr(seen_.size() > 800 ? seen_.size() - 800 : 0); }

    static long statusValue(pid_t pid, const char* key) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
        }
        return -1;
    }

  private:
    bool readSome(int waitMs) {
        struct pollfd p {
            master_, POLLIN, 0
        };
        if (poll(&p, 1, waitMs) <= 0) return true;
        char buffer[65536];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            seen_.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        return n < 0 && errno == EAGAIN;
    }
    // Keeps the tail only: a 10,000-folder build repaints its screen 20,000 times.
    void trim(std::size_t& from) {
        if (seen_.size() < (1u << 20) || from < (1u << 19)) return;
        seen_.erase(0, from);
        mark_ = mark_ > from ? mark_ - from : 0;
        from = 0;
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
        if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            std::perror("posix_spawn");
            std::exit(1);
        }
        int status;
        waitpid(pid, &status, 0);
    }
    return secondsSince(start) / count;
}

// The stand-in's peak resident memory on one batch file, read from the kernel as it ends: the
// run is traced only to stop it at its exit, where /proc still shows its high-water mark.
long standInPeak(const fs::path& interpreter, const fs::path& dir, const std::string& command) {
    std::ofstream(dir / "Open.bat", std::ios::binary) << "@echo off\r\n"
                                                      << command << "\r\ndel Open.bat\r\n";
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(dir.c_str()) != 0) _exit(126);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execl(interpreter.c_str(), interpreter.c_str(), "Open.bat", static_cast<char*>(nullptr));
        _exit(127);
    }
    long peak = -1;
    int status = 0;
    waitpid(pid, &status, 0);  // stopped at the start of the new program
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peak = PtyProgram::statusValue(pid, "VmHWM:");
        } else {
            signal = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    return peak;
}

// Seconds of three stand-in runs of the start-up commands, on a terminal as the program's are:
// the floor of the start-up.
double startUpFloor(const fs::path& interpreter, const fs::path& dir) {
    const char* commands[] = {"chcp 936", "MODE con: COLS=80 LINES=22", "title Tolvandrick"};
    DrainedTerminal terminal;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_adddup2(&actions, terminal.slave(), fd);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string program = interpreter.string();
    char batch[] = "Open.bat";
    char* argv[] = {program.data(), batch, nullptr};
    auto start = Clock::now();
    for (const char* command : commands) {
        std::ofstream(dir / "Open.bat", std::ios::binary) << "@echo off\r\n"
                                                          << command << "\r\ndel Open.bat\r\n";
        pid_t pid;
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        int status;
        waitpid(pid, &status, 0);
    }
    double seconds = secondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// Seconds from the program's start to its end off a terminal, where it stops at once: the part
// of the start-up that is the program's own process start.
double ownStart(const std::string& program, const fs::path& dir) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    auto start = Clock::now();
    pid_t pid;
    posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    int status;
    waitpid(pid, &status, 0);
    double seconds = secondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

struct Run {
    double buildSeconds = 0;
    double floorPerSpawn = 0;
    double startToMenu = 0;
    double startFloor = 0;
    double ownStart = 0;
    long programPeakKiB = 0;
    long standInPeakKiB = 0;
    std::size_t missing = 0;
    int exitStatus = -1;
};

Run benchOne(const std::string& program, int lines, bool flat) {
    Run r;
    fs::path root = fs::temp_directory_path() /
                    ("tolvandrick-bench-" + std::to_string(getpid()) + "-" + std::to_string(lines));
    fs::remove_all(root);
    fs::path home = root / "home";
    fs::path work = root / "work";
    fs::create_directories(home);
    fs::create_directories(work);
    fs::path outline = root / "outline.txt";
    std::vector<std::string> expected = writeOutline(outline, lines, flat);
    fs::path interpreter = fs::path(program).parent_path() / "tolvandrick-cmd";
    const int floorSpawns = std::min(lines, 2000);

    r.startFloor = startUpFloor(interpreter, root);
    r.ownStart = ownStart(program, root);
    auto started = Clock::now();
    PtyProgram p(program, home, work);
    if (!p.waitFor("请按任意键继续...", 30)) {
        std::cerr << "no start-up screen:\n" << p.tail() << "\n";
        std::exit(1);
    }
    r.startToMenu = secondsSince(started);
    auto step = [&](const std::string& keys, const char* screen) {
        p.send(keys);
        if (!p.waitFor(screen, 30)) {
            std::cerr << "no screen \"" << screen << "\" after the keys:\n" << p.tail() << "\n";
            std::exit(1);
        }
    };
    step(" ", "[0]:退出软件");
    step("3", "[0]返回主面板");
    step("2", "发生错误概不负责）：");
    double floorBefore = spawnFloor(floorSpawns);
    p.send(outline.string() + "\r");
    auto buildStart = Clock::now();
    if (p.waitForEither("已完成！", {"无法找到", "按任意键退出"}, 3600) != 1) {
        std::cerr << "no completion line:\n" << p.tail() << "\n";
        std::exit(1);
    }
    r.buildSeconds = secondsSince(buildStart);
    double floorAfter = spawnFloor(floorSpawns);
    r.floorPerSpawn = (floorBefore + floorAfter) / 2;
    step(" ", "[0]:退出软件");
    step("0", "请按[Q]键升级软件");
    r.programPeakKiB = p.peakKiB();
    p.send("x");
    int status = 0;
    p.waitForExit(status);
    r.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    for (const auto& path : expected) {
        if (!fs::is_directory(work / path)) ++r.missing;
    }
    // One more folder beside the last one made, in the folder that holds it.
    std::string last = expected.back();
    std::size_t slash = last.rfind('/');
    fs::path parent = work / (slash == std::string::npos ? "" : last.substr(0, slash));
    r.standInPeakKiB = standInPeak(interpreter, parent, "md \"" + folderName(1, 99999) + "\"");
    fs::remove_all(root);
    return r;
}

// One start of the program to its start-up screen and out again through the farewell, next to
// three direct runs of the stand-in and the program's own start off a terminal.
struct StartUp {
    double startToMenu = 0;
    double startFloor = 0;
    double ownStart = 0;
};

StartUp startUpOnce(const std::string& program) {
    StartUp s;
    fs::path root =
        fs::temp_directory_path() / ("tolvandrick-bench-" + std::to_string(getpid()) + "-start");
    fs::remove_all(root);
    fs::create_directories(root / "home");
    fs::create_directories(root / "work");
    fs::path interpreter = fs::path(program).parent_path() / "tolvandrick-cmd";
    s.startFloor = startUpFloor(interpreter, root);
    s.ownStart = ownStart(program, root);
    auto started = Clock::now();
    PtyProgram p(program, root / "home", root / "work");
    bool shown = p.waitFor("请按任意键继续...", 30);
    s.startToMenu = secondsSince(started);
    if (shown) {
        p.send(" ");
        p.waitFor("[0]:退出软件", 30);
        p.send("0");
        p.waitFor("请按[Q]键升级软件", 30);
        p.send("x");
        int status = 0;
        p.waitForExit(status);
    }
    fs::remove_all(root);
    if (!shown) {
        std::cerr << "no start-up screen:\n" << p.tail() << "\n";
        std::exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    std::vector<int> sizes = {100, 1000, 10000};
    int repeat = 3;
    int startups = 15;
    bool flat = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--program" && i + 1 < argc) {
            program = argv[++i];
        } else if (a == "--sizes" && i + 1 < argc) {
            sizes.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) sizes.push_back(std::stoi(item));
        } else if (a == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--shape" && i + 1 < argc) {
            flat = std::string(argv[++i]) == "flat";
        } else if (a == "--startups" && i + 1 < argc) {
            startups = std::max(0, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: build_bench [--program PATH] [--sizes 100,1000,10000] "
                         "[--repeat 3] [--shape balanced|flat] [--startups 15]\n";
            return 2;
        }
    }
    if (program.empty()) {
        program =
            (fs::canonical("/proc/self/exe").parent_path().parent_path() / "tolvandrick").string();
    }
    std::printf("%6s %9s %10s %10s %6s %11s %9s %9s %7s %9s %8s %7s\n", "lines", "build s",
                "s/folder", "floor s", "ratio", "start->menu", "3 starts", "own start", "ratio",
                "peak KiB", "cmd KiB", "missing");
    std::fflush(stdout);
    bool ok = true;
    for (int lines : sizes) {
        std::vector<double> build, perFolder, floor, ratio, menu, starts, own, startRatio;
        long peak = 0, standIn = 0;
        std::size_t missing = 0;
        for (int k = 0; k < repeat; ++k) {
            Run r = benchOne(program, lines, flat);
            build.push_back(r.buildSeconds);
            perFolder.push_back(r.buildSeconds / lines);
            floor.push_back(r.floorPerSpawn);
            ratio.push_back(r.buildSeconds / lines / r.floorPerSpawn);
            menu.push_back(r.startToMenu);
            starts.push_back(r.startFloor);
            own.push_back(r.ownStart);
            startRatio.push_back(r.startToMenu / r.startFloor);
            peak = std::max(peak, r.programPeakKiB);
            standIn = std::max(standIn, r.standInPeakKiB);
            missing = std::max(missing, r.missing);
            if (r.missing != 0 || r.exitStatus != 0) ok = false;
        }
        std::printf("%6d %9.3f %10.6f %10.6f %6.3f %11.4f %9.4f %9.4f %7.3f %9ld %8ld %7zu\n",
                    lines, median(build), median(perFolder), median(floor), median(ratio),
                    median(menu), median(starts), median(own), median(startRatio), peak, standIn,
                    missing);
        std::fflush(stdout);
    }
    if (startups > 0) {
        std::vector<double> menu, starts, own, ratio;
        for (int k = 0; k < startups; ++k) {
            StartUp u = startUpOnce(program);
            menu.push_back(u.startToMenu);
            starts.push_back(u.startFloor);
            own.push_back(u.ownStart);
            ratio.push_back(u.startToMenu / u.startFloor);
        }
        std::printf(
            "start-up, median of %d: start->menu %.4f s, 3 starts %.4f s, own start %.4f s, "
            "ratio %.3f, without the own start %.3f\n",
            startups, median(menu), median(starts), median(own), median(ratio),
            (median(menu) - median(own)) / median(starts));
    }
    return ok ? 0 : 1;
}
