// The native build: the program on a pseudo-terminal builds each outline, between two
// measurements of the floors, and the stand-in runs the folder's batch once more on its own.

#include "native_bench.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>

#include "drive.h"
#include "failure.h"
#include "platform/posix/cpu_pinning.h"
#include "processes.h"
#include "pseudo_terminal.h"
#include "scratch.h"
#include "screen_texts.h"
#include "stats.h"
#include "summary.h"
#include "table.h"

extern char** environ;

namespace tolvandrick::bench {
namespace fs = std::filesystem;
using namespace screen;
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kScreenWait = 30;
constexpr double kBuildWait = 3600;

// Seconds per start: on the clock, and of CPU (the child's and the starter's own).
struct StartCost {
    double wall = kNone;
    double cpu = kNone;
    double starter = kNone;  // the starter's own CPU: for the one-child floor, a bare driver's
};

struct Floor {
    std::string label;
    fs::path program;  // empty when this toolchain could not build it
    // Started on a batch file written afresh before each start, as the program writes Open.bat
    // before each folder's child, in a folder of its own.
    bool onBatch = false;
};

// The floors right before and right after one build: their means, and each /bin/true figure
// for the noise.
struct PairedFloors {
    std::vector<StartCost> mean;
    std::vector<double> trueSamples;
};

// Direct runs of the stand-in, per run: on a batch that does nothing, and on the batch of one
// folder (a folder made beside the outline's last one, the batch deleted).
struct DirectRuns {
    StartCost idle;
    StartCost folder;
};

struct NativeRun {
    double perFolder = 0;
    PairedFloors floors;
    double ownCpu = kNone;    // the program's CPU per folder
    double waiting = kNone;   // the program ready to run, but no CPU free
    double childCpu = kNone;  // its children's CPU per folder
    DirectRuns direct;
    double startToMenu = 0;
    double startFloor = 0;  // three stand-in runs on a terminal
    double ownStart = 0;
    long peakKiB = 0;
    long standInKiB = 0;
    std::size_t missing = 0;
    int exitStatus = -1;
};

struct Row {
    Shape shape;
    Names names;
    int lines;
    std::vector<NativeRun> runs;

    double median(double (*figure)(const NativeRun&)) const {
        std::vector<double> values;
        for (const auto& r : runs) values.push_back(figure(r));
        return bench::median(values);
    }
    double median(std::size_t floor, double (*figure)(const StartCost&)) const {
        std::vector<double> values;
        for (const auto& r : runs) values.push_back(figure(r.floors.mean[floor]));
        return bench::median(values);
    }
    long peakKiB() const {
        long peak = 0;
        for (const auto& r : runs) peak = std::max(peak, r.peakKiB);
        return peak;
    }
};

double perFolderOf(const NativeRun& r) {
    return r.perFolder;
}

double inChildStarts(const NativeRun& r) {
    return r.startToMenu / (r.startFloor / kStartUpCommands);
}

// A start is born on the CPU the bench runs on, pinned there until the child has ended, as the
// program starts its children; the program's own start (pinned false) is the user's.
void startAndWait(const char* program, const posix_spawn_file_actions_t* actions,
                  char* const argv[], char* const envp[], bool pinned = true) {
    std::optional<posix::PinnedToThisCpu> pin;
    if (pinned) pin.emplace();
    pid_t pid = 0;
    int error = posix_spawn(&pid, program, actions, nullptr, argv, envp);
    if (error != 0) {
        fail(std::string("cannot start ") + program + ": " + std::strerror(error));
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// `count` starts one after the other; the CPU from the kernel's accounts of the children the
// bench has waited for and of its own thread.
StartCost timeStarts(const char* program, const posix_spawn_file_actions_t* actions,
                     char* const argv[], char* const envp[], int count, bool pinned = true) {
    const double childBefore = waitedChildrenCpu();
    const double ownBefore = threadCpu();
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) startAndWait(program, actions, argv, envp, pinned);
    StartCost cost;
    cost.wall = secondsSince(start) / count;
    cost.cpu = (waitedChildrenCpu() - childBefore + threadCpu() - ownBefore) / count;
    return cost;
}

// The batch file of a folder, written as the program writes Open.bat: a file made afresh (the
// child deleted the last one), asked whether it is a plain file, written in one go.
void writeOpenBat(const fs::path& file, const std::string& command) {
    const std::string text = "@echo off\r\n" + command + "\r\ndel Open.bat\r\n";
    const int fd =
        open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 ||
        write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        fail("cannot write " + file.string() + ": " + std::strerror(errno));
    }
    close(fd);
}

// The one-child floor: each start after its batch file, as a build's folder, in a folder that
// fills with the folders made as a flat build's working folder does; removed afterwards.
StartCost timeBatchStarts(const std::string& program, int count) {
    static int measurement = 0;
    const fs::path dir =
        fs::temp_directory_path() /
        ("tolvandrick-floor-" + std::to_string(getpid()) + "-" + std::to_string(++measurement));
    fs::create_directories(dir);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const double childBefore = waitedChildrenCpu();
    const double ownBefore = threadCpu();
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        writeOpenBat(dir / "Open.bat", "md \"f" + std::to_string(i) + "\"");
        startAndWait(path.c_str(), &actions, argv, environ);
    }
    StartCost cost;
    cost.wall = secondsSince(start) / count;
    cost.cpu = (waitedChildrenCpu() - childBefore + threadCpu() - ownBefore) / count;
    cost.starter = (threadCpu() - ownBefore) / count;
    posix_spawn_file_actions_destroy(&actions);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return cost;
}

StartCost timeFloorStarts(const Floor& floor, int count) {
    if (floor.program.empty()) return {};
    if (floor.onBatch) return timeBatchStarts(floor.program.string(), count);
    std::string path = floor.program.string();
    char* argv[] = {path.data(), nullptr};
    return timeStarts(path.c_str(), nullptr, argv, environ, count);
}

PairedFloors pairFloors(const std::vector<StartCost>& before, const std::vector<StartCost>& after) {
    PairedFloors paired;
    for (std::size_t i = 0; i < before.size(); ++i) {
        paired.mean.push_back({(before[i].wall + after[i].wall) / 2,
                               (before[i].cpu + after[i].cpu) / 2,
                               (before[i].starter + after[i].starter) / 2});
    }
    paired.trueSamples = {before[0].wall, after[0].wall};
    return paired;
}

// Made afresh, as the program makes Open.bat: rewriting a file that holds data would cost, on
// ext4, the flush of its old data at the close.
void writeBatch(const fs::path& file, const std::string& command) {
    std::error_code ignored;
    fs::remove(file, ignored);
    std::ofstream(file, std::ios::binary)
        << "@echo off\r\n"
        << command << (command.empty() ? "" : "\r\ndel Open.bat\r\n");
}

// The stand-in's peak resident memory on one batch file, read from the kernel as it ends: the
// run is traced only to stop it at its exit, where /proc still shows its high-water mark.
long standInPeak(const fs::path& interpreter, const fs::path& dir, const std::string& command) {
    writeBatch(dir / "Open.bat", command);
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
            peak = statusValue(pid, "VmHWM:");
        } else {
            signal = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    return peak;
}

// Seconds of the program's start to its end off a terminal, where it stops at once: the part
// of the start-up that is the program's own process start.
double ownStart(const fs::path& program, const fs::path& dir) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    double seconds = timeStarts(path.c_str(), &actions, argv, environ, 1, false).wall;
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

class NativeBench {
  public:
    NativeBench(const Options& options, Reaper& reaper);
    int run();

  private:
    NativeRun benchOne(int lines, Shape shape, Names names);
    void timeBuild(PtyProgram& p, const fs::path& outline, int lines, NativeRun& r);
    std::vector<StartCost> timeFloors(int count);
    DirectRuns timeDirectRuns(const ScratchFolder& scratch, const Outline& outline, Names names,
                              int count);
    double startUpFloor(const fs::path& dir);
    NativeRun startUpOnce();
    Launch programLaunch(const ScratchFolder& scratch) const;
    std::vector<std::string> childEnvironment(const ScratchFolder& scratch) const;
    int floorStarts(int lines) const;
    void floorsOnly();
    void printHeader() const;
    void printTables(const std::vector<Row>& rows) const;
    void addPerFolder(Table& table, const Row& row) const;
    void addFloors(Table& table, const Row& row) const;
    void addWhere(Table& table, const Row& row) const;
    void addMemory(Table& table, const Row& row) const;
    void printStartUps();

    const Options& options_;
    Reaper& reaper_;
    fs::path program_;
    fs::path interpreter_;
    std::vector<Floor> floors_;
};

NativeBench::NativeBench(const Options& options, Reaper& reaper)
    : options_(options),
      reaper_(reaper),
      program_(options.program),
      interpreter_(program_.parent_path() / "tolvandrick-cmd") {
    auto beside = [&](const char* name) {
        fs::path path = options.benchFolder / name;
        return fs::exists(path) ? path : fs::path();
    };
    floors_ = {{"/bin/true", "/bin/true"},
               {"one-child", beside("one-child"), true},
               {"static", beside("empty-static")},
               {"no-libc", beside("empty-nolibc")}};
}

int NativeBench::floorStarts(int lines) const {
    return options_.floorStarts > 0 ? options_.floorStarts : std::min(lines, 2000);
}

std::vector<StartCost> NativeBench::timeFloors(int count) {
    std::vector<StartCost> costs;
    for (const auto& floor : floors_) costs.push_back(timeFloorStarts(floor, count));
    return costs;
}

// The environment the program runs in: a home of its own, a UTF-8 terminal, no desktop, an
// editor that returns at once.
Launch NativeBench::programLaunch(const ScratchFolder& scratch) const {
    Launch launch;
    launch.argv = {program_.string()};
    launch.environment = environmentWith(
        {"HOME", "LANG", "LC_ALL", "TERM", "DISPLAY", "WAYLAND_DISPLAY", "EDITOR", "VISUAL"},
        {"HOME=" + scratch.home.string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=xterm",
         "EDITOR=true"});
    launch.folder = scratch.work;
    return launch;
}

// What the program hands its children: its own environment, its locale's charset, which the
// stand-in would otherwise look up itself, and the CPUs it takes back once born pinned.
std::vector<std::string> NativeBench::childEnvironment(const ScratchFolder& scratch) const {
    std::vector<std::string> env = programLaunch(scratch).environment;
    env.push_back("TOLVANDRICK_CHARSET=UTF-8");
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        env.push_back(std::string(posix::kCpusVariable) + "=" + posix::cpuList(cpus));
    }
    return env;
}

// The build alone, from the Enter after the location to the completion line, between the
// floors; the program's own CPU and its children's from the kernel's accounts around it.
void NativeBench::timeBuild(PtyProgram& p, const fs::path& outline, int lines, NativeRun& r) {
    const int starts = floorStarts(lines);
    std::vector<StartCost> before = timeFloors(starts);
    auto sched = schedulerTimes(p.pid());
    auto entry = processEntry(p.pid());
    p.send(outline.string() + "\r");
    auto buildStart = Clock::now();
    drive::completion(p, kBuildWait);
    r.perFolder = secondsSince(buildStart) / lines;
    auto schedAfter = schedulerTimes(p.pid());
    auto entryAfter = processEntry(p.pid());
    r.floors = pairFloors(before, timeFloors(starts));
    if (sched && schedAfter) {
        r.ownCpu = (schedAfter->onCpu - sched->onCpu) / lines;
        r.waiting = (schedAfter->waiting - sched->waiting) / lines;
    }
    if (entry && entryAfter) {
        r.childCpu = (entryAfter->cpu.children - entry->cpu.children) / lines;
        if (!sched) r.ownCpu = (entryAfter->cpu.self - entry->cpu.self) / lines;
    }
}

NativeRun NativeBench::benchOne(int lines, Shape shape, Names names) {
    ScratchFolder scratch(std::to_string(lines));
    fs::path outlineFile = scratch.root / "outline.txt";
    Outline outline = writeOutline(outlineFile, lines, shape, names);
    NativeRun r;
    r.startFloor = startUpFloor(scratch.root);
    r.ownStart = ownStart(program_, scratch.root);
    auto started = Clock::now();
    {
        PtyProgram p(programLaunch(scratch), reaper_);
        drive::startUp(p, kScreenWait);
        r.startToMenu = secondsSince(started);
        drive::toLocationPrompt(p, kScreenWait);
        timeBuild(p, outlineFile, lines, r);
        r.direct = timeDirectRuns(scratch, outline, names, std::min(lines, 1000));
        const drive::Left left = drive::leave(p, kScreenWait);
        r.peakKiB = left.peakKiB;
        r.exitStatus = left.exitStatus;
    }
    r.missing = missingFolders(scratch.work, outline);
    fs::path beside = scratch.work;
    const std::string& last = outline.folders.back();
    if (last.find('/') != std::string::npos) beside /= last.substr(0, last.rfind('/'));
    r.standInKiB = standInPeak(interpreter_, beside, "md \"" + folderName(names, 1, 99999) + "\"");
    return r;
}

// The stand-in started by the bench as the program starts it (same terminal kind, folder,
// environment and batch texts), one run on a batch that does nothing and one on a folder's
// batch in turn, so that drift hits both alike.
DirectRuns NativeBench::timeDirectRuns(const ScratchFolder& scratch, const Outline& outline,
                                       Names names, int count) {
    DrainedTerminal terminal;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_adddup2(&actions, terminal.slave(), fd);
    posix_spawn_file_actions_addchdir_np(&actions, scratch.work.c_str());
    std::string program = interpreter_.string();
    std::string batch = "Open.bat";
    char* argv[] = {program.data(), batch.data(), nullptr};
    std::vector<std::string> env = childEnvironment(scratch);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string prefix = outline.besideLast.empty() ? "" : outline.besideLast + "\\";
    DirectRuns total{{0, 0}, {0, 0}};
    // The folder's batch with the word the program hands its child in a build: its new name,
    // with no twin in its folder.
    const std::string& last = outline.folders.back();
    const std::string besideOnDisk =
        last.find('/') == std::string::npos ? "" : last.substr(0, last.rfind('/') + 1);
    std::vector<char*> folderEnvp(envp.begin(), envp.end() - 1);
    std::string newName;
    for (int k = 0; k < count; ++k) {
        writeBatch(scratch.work / batch, "");
        StartCost idle = timeStarts(program.c_str(), &actions, argv, envp.data(), 1);
        writeBatch(scratch.work / batch,
                   "md \"" + prefix + folderName(names, 1, 100000 + k) + "\"");
        newName = "TOLVANDRICK_NEW_NAME=" + besideOnDisk + folderNameOnDisk(names, 1, 100000 + k);
        folderEnvp.resize(envp.size() - 1);
        folderEnvp.push_back(newName.data());
        folderEnvp.push_back(nullptr);
        StartCost folder = timeStarts(program.c_str(), &actions, argv, folderEnvp.data(), 1);
        total.idle.wall += idle.wall;
        total.idle.cpu += idle.cpu;
        total.folder.wall += folder.wall;
        total.folder.cpu += folder.cpu;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::error_code ignored;
    fs::remove(scratch.work / batch, ignored);
    return {{total.idle.wall / count, total.idle.cpu / count},
            {total.folder.wall / count, total.folder.cpu / count}};
}

// Seconds of three stand-in runs of the start-up commands, on a terminal as the program's are:
// the floor of the start-up.
double NativeBench::startUpFloor(const fs::path& dir) {
    const char* commands[kStartUpCommands] = {"chcp 936", "MODE con: COLS=80 LINES=22",
                                              "title Tolvandrick"};
    DrainedTerminal terminal;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_adddup2(&actions, terminal.slave(), fd);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::string program = interpreter_.string();
    char batch[] = "Open.bat";
    char* argv[] = {program.data(), batch, nullptr};
    double seconds = 0;
    for (const char* command : commands) {
        writeBatch(dir / batch, command);
        seconds += timeStarts(program.c_str(), &actions, argv, environ, 1).wall;
    }
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// One start of the program to its start-up screen and out again through the farewell.
NativeRun NativeBench::startUpOnce() {
    ScratchFolder scratch("start");
    NativeRun r;
    r.startFloor = startUpFloor(scratch.root);
    r.ownStart = ownStart(program_, scratch.root);
    auto started = Clock::now();
    PtyProgram p(programLaunch(scratch), reaper_);
    drive::startUp(p, kScreenWait);
    r.startToMenu = secondsSince(started);
    r.exitStatus = drive::leave(p, kScreenWait).exitStatus;
    return r;
}

void NativeBench::printHeader() const {
    std::printf("Tolvandrick build benchmark, native\n");
    std::printf("program          %s\nstand-in         %s\n", program_.c_str(),
                interpreter_.c_str());
    for (const auto& floor : floors_) {
        std::printf("floor %-10s %s\n", floor.label.c_str(),
                    floor.program.empty() ? "(not built here)" : floor.program.c_str());
    }
    std::fflush(stdout);
}

void NativeBench::floorsOnly() {
    Table table("Floors alone: one start and wait, us (median of " +
                    std::to_string(options_.repeat) + "; cpu: the child's and the starter's)",
                {"lines", "starts", "/bin/true", "cpu", "one-child", "cpu", "static", "cpu",
                 "no-libc", "cpu", "noise"});
    for (int lines : options_.sizes) {
        std::vector<std::vector<double>> walls(floors_.size()), cpus(floors_.size());
        for (int k = 0; k < options_.repeat; ++k) {
            std::vector<StartCost> costs = timeFloors(floorStarts(lines));
            for (std::size_t i = 0; i < costs.size(); ++i) {
                walls[i].push_back(costs[i].wall);
                cpus[i].push_back(costs[i].cpu);
            }
        }
        std::vector<std::string> cells = {std::to_string(lines),
                                          std::to_string(floorStarts(lines))};
        for (std::size_t i = 0; i < floors_.size(); ++i) {
            cells.push_back(micros(median(walls[i])));
            cells.push_back(micros(median(cpus[i])));
        }
        cells.push_back(fixed(spread(walls[0]) * 100, 0) + "%");
        table.add(cells);
    }
    table.print();
}

int NativeBench::run() {
    printHeader();
    if (options_.floorsOnly) {
        floorsOnly();
        return 0;
    }
    std::vector<Row> rows;
    bool complete = true;
    // The shapes and names take turns within each repeat, so that all meet the same load.
    std::vector<std::pair<Shape, Names>> kinds;
    for (Names names : options_.names) {
        for (Shape shape : options_.shapes) kinds.emplace_back(shape, names);
    }
    for (int lines : options_.sizes) {
        std::size_t first = rows.size();
        for (const auto& [shape, names] : kinds) rows.push_back({shape, names, lines, {}});
        for (int k = 0; k < options_.repeat; ++k) {
            for (std::size_t s = 0; s < kinds.size(); ++s) {
                const auto& [shape, names] = kinds[s];
                NativeRun r = benchOne(lines, shape, names);
                std::fprintf(
                    stderr, "%s %s %d, run %d/%d: %s us/folder, /bin/true %s us, %zu missing\n",
                    shapeName(shape), namesName(names), lines, k + 1, options_.repeat,
                    micros(r.perFolder).c_str(), micros(r.floors.mean[0].wall).c_str(), r.missing);
                if (r.exitStatus != 0) {
                    std::fprintf(stderr, "  the program ended with status %d\n", r.exitStatus);
                }
                if (r.missing != 0 || r.exitStatus != 0) complete = false;
                rows[first + s].runs.push_back(r);
            }
        }
    }
    printTables(rows);
    printStartUps();
    return complete ? 0 : 1;
}

std::vector<std::string> rowKey(const Row& row, std::vector<std::string> cells) {
    cells.insert(cells.begin(),
                 {shapeName(row.shape), namesName(row.names), std::to_string(row.lines)});
    return cells;
}

void NativeBench::addPerFolder(Table& table, const Row& row) const {
    std::vector<std::string> cells = {micros(row.median(perFolderOf))};
    std::vector<std::vector<double>> ratios(floors_.size());
    for (const auto& r : row.runs) {
        for (std::size_t i = 0; i < floors_.size(); ++i) {
            ratios[i].push_back(r.perFolder / r.floors.mean[i].wall);
        }
    }
    for (std::size_t i = 0; i < floors_.size(); ++i) {
        cells.push_back(micros(row.median(i, [](const StartCost& c) { return c.wall; })));
    }
    for (const auto& ratio : ratios) cells.push_back(fixed(median(ratio), 3));
    cells.push_back(fixed(spread(ratios[0]) * 100, 0) + "%");
    std::size_t missing = 0;
    for (const auto& r : row.runs) missing = std::max(missing, r.missing);
    cells.push_back(std::to_string(missing));
    table.add(rowKey(row, cells));
}

void NativeBench::addFloors(Table& table, const Row& row) const {
    std::vector<std::string> cells = {std::to_string(floorStarts(row.lines))};
    for (std::size_t i = 0; i < floors_.size(); ++i) {
        cells.push_back(micros(row.median(i, [](const StartCost& c) { return c.wall; })));
        cells.push_back(micros(row.median(i, [](const StartCost& c) { return c.cpu; })));
    }
    std::vector<double> samples;
    for (const auto& r : row.runs) {
        samples.insert(samples.end(), r.floors.trueSamples.begin(), r.floors.trueSamples.end());
    }
    cells.push_back(fixed(spread(samples) * 100, 0) + "%");
    table.add(rowKey(row, cells));
}

// The folder's work in the stand-in, as CPU: the same in a child of the program as in one of
// the bench, however each was started.
double childRunCpu(const NativeRun& r) {
    return r.direct.folder.cpu - r.direct.idle.cpu;
}

// What a bare driver spends of its own CPU on one folder: the one-child floor's starter, which
// writes the batch file, starts the child and waits for it.
double driverCpu(const NativeRun& r) {
    return r.floors.mean[1].starter;
}

void NativeBench::addWhere(Table& table, const Row& row) const {
    auto us = [&](double (*figure)(const NativeRun&)) { return micros(row.median(figure)); };
    table.add(rowKey(
        row, {
                 us([](const NativeRun& r) { return r.ownCpu; }),
                 us([](const NativeRun& r) { return r.waiting; }),
                 us([](const NativeRun& r) { return r.childCpu - childRunCpu(r); }),
                 us(childRunCpu),
                 us([](const NativeRun& r) { return r.perFolder - r.ownCpu - r.childCpu; }),
                 us([](const NativeRun& r) { return r.direct.idle.wall; }),
                 us([](const NativeRun& r) { return r.direct.idle.cpu; }),
                 us([](const NativeRun& r) { return r.direct.folder.wall - r.direct.idle.wall; }),
                 us(childRunCpu),
                 us(driverCpu),
                 fixed(row.median([](const NativeRun& r) { return r.ownCpu / driverCpu(r); }), 2),
             }));
}

void NativeBench::addMemory(Table& table, const Row& row) const {
    long standIn = 0;
    for (const auto& r : row.runs) standIn = std::max(standIn, r.standInKiB);
    auto ms = [&](double (*figure)(const NativeRun&)) { return millis(row.median(figure)); };
    table.add(rowKey(row, {std::to_string(row.peakKiB()), std::to_string(standIn),
                           ms([](const NativeRun& r) { return r.startToMenu; }),
                           ms([](const NativeRun& r) { return r.startFloor; }),
                           ms([](const NativeRun& r) { return r.ownStart; }),
                           fixed(row.median(inChildStarts), 2)}));
}

void NativeBench::printTables(const std::vector<Row>& rows) const {
    const std::string runs = std::to_string(options_.repeat);
    Table perFolder(
        "Per folder against the floors, us (medians of " + runs +
            " runs; each ratio taken within its run; spread: of x/bin/true)",
        {"shape", "names", "lines", "us/folder", "/bin/true", "one-child", "static", "no-libc",
         "x/bin/true", "xone-child", "xstatic", "xno-libc", "spread", "missing"});
    Table floors(
        "The floors, us per start, mean of right before and right after each build "
        "(cpu: the child's and the starter's; noise: spread of every /bin/true figure)",
        {"shape", "names", "lines", "starts", "/bin/true", "cpu", "one-child", "cpu", "static",
         "cpu", "no-libc", "cpu", "noise"});
    Table where(
        "Where the time goes per folder, us: in the build, and in the stand-in started "
        "alone",
        {"shape", "names", "lines", "own cpu", "waiting", "child start", "child run", "idle",
         "| alone: start", "cpu", "run", "cpu", "| driver cpu", "xdriver"});
    Table memory("Memory and start-up (peaks: the largest of the runs)",
                 {"shape", "names", "lines", "peak KiB", "cmd KiB", "start->menu ms", "3 starts ms",
                  "own start ms", "in child starts"});
    for (const Row& row : rows) {
        addPerFolder(perFolder, row);
        addFloors(floors, row);
        addWhere(where, row);
        addMemory(memory, row);
    }
    perFolder.print();
    floors.print();
    where.print();
    std::printf(
        "  own cpu: the program's time on a CPU; waiting: ready to run, no CPU free; child start\n"
        "  and run: its children's CPU, the run being the CPU of a folder's batch less that of a\n"
        "  batch that does nothing; idle: us/folder less the CPU (below 0 where they overlap).\n"
        "  alone: the stand-in started by the bench like the floors, on a batch that does\n"
        "  nothing (start) and the folder's batch less that (run). driver cpu: the one-child\n"
        "  floor's own CPU per folder (a bare driver); xdriver: own cpu over it.\n");
    memory.print();
    std::vector<RowSummary> summaries;
    for (const Row& row : rows) {
        std::vector<double> times;
        for (const auto& r : row.runs) times.push_back(r.perFolder);
        summaries.push_back({row.shape, row.names, row.lines, times, row.peakKiB()});
    }
    printComparisons(summaries, options_.shapes);
}

void NativeBench::printStartUps() {
    const int count = options_.startups < 0 ? 15 : options_.startups;
    if (count == 0) return;
    Row row{Shape::kBalanced, Names::kChinese, 0, {}};
    for (int k = 0; k < count; ++k) row.runs.push_back(startUpOnce());
    double menu = row.median([](const NativeRun& r) { return r.startToMenu; });
    double starts = row.median([](const NativeRun& r) { return r.startFloor; });
    double own = row.median([](const NativeRun& r) { return r.ownStart; });
    std::printf(
        "start-up, median of %d: start->menu %s ms, 3 starts %s ms, own start %s ms, in child "
        "starts %s, without the own start %s\n",
        count, millis(menu).c_str(), millis(starts).c_str(), millis(own).c_str(),
        fixed(row.median(inChildStarts), 2).c_str(),
        fixed((menu - own) / (starts / kStartUpCommands), 2).c_str());
    std::fflush(stdout);
}

}  // namespace

int runNativeBench(const Options& options, Reaper& reaper) {
    return NativeBench(options, reaper).run();
}

}  // namespace tolvandrick::bench
