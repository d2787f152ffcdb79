// The Windows build under Wine: tolvandrick.exe on a pseudo-terminal builds each outline in a
// fresh prefix, between two runs of a batch loop that starts "cmd /c exit" again and again in
// the same Wine. Every process Wine starts is an orphan of the bench, which reaps it and so
// learns its CPU time.

#include "wine_bench.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <thread>

#include "drive.h"
#include "failure.h"
#include "processes.h"
#include "pseudo_terminal.h"
#include "scratch.h"
#include "stats.h"
#include "summary.h"
#include "table.h"

namespace tolvandrick::bench {
namespace fs = std::filesystem;
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kScreenWait = 120;  // a start in a prefix that has just been made is slow
constexpr double kBuildWait = 4 * 3600;
constexpr const char* kFloorStart = "tolvandrick-floor-start";
constexpr const char* kFloorEnd = "tolvandrick-floor-end";
constexpr const char* kFloorBatch = "floor.bat";

// A Unix path as Wine spells it: the Z: drive is the Unix root.
std::string windowsPath(const fs::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return "Z:" + text;
}

// Runs a command with its output into a file and waits for it; its status as a shell gives it.
int runQuietly(const std::vector<std::string>& command, const std::vector<std::string>& env,
               const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> argv = command, envs = env;
    std::vector<char*> argp, envp;
    for (auto& a : argv) argp.push_back(a.data());
    for (auto& e : envs) envp.push_back(e.data());
    argp.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return 127;
    int status = 0;
    waitpid(pid, &status, 0);
    return shellStatus(status);
}

// Seconds of CPU in one stretch of time, by who spent them.
struct CpuShares {
    double starter = 0;       // the process that starts the children: the program, or the loop
    double starterForks = 0;  // the forks it waited for: Wine starts each child through one
    double cmd = 0;           // the command interpreters started
    double console = 0;       // conhost.exe
    double server = 0;        // the wineserver
    double other = 0;         // every other process of this Wine
    double total() const { return starter + starterForks + cmd + console + server + other; }

    // A process is named by the program it runs, with or without ".exe" ("cmd /c exit" gives
    // "cmd").
    void add(std::string name, double cpu) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
            name.resize(name.size() - 4);
        if (name == "cmd") {
            cmd += cpu;
        } else if (name == "conhost") {
            console += cpu;
        } else if (name.rfind("wineserver", 0) == 0) {
            server += cpu;
        } else {
            other += cpu;
        }
    }
    CpuShares plus(const CpuShares& o) const {
        return {starter + o.starter, starterForks + o.starterForks,
                cmd + o.cmd,         console + o.console,
                server + o.server,   other + o.other};
    }
    CpuShares per(double count) const {
        return {starter / count, starterForks / count, cmd / count,
                console / count, server / count,       other / count};
    }
};

// Every living process of the bench's Wine, and how many of its processes had ended by then.
struct CpuSnapshot {
    std::vector<ProcessEntry> live;
    std::size_t ended = 0;
};

CpuSnapshot snapshotCpu(Reaper& reaper) {
    reaper.reapAll();
    return {descendantsOf(getpid()), reaper.ended().size()};
}

const ProcessEntry* findLive(const CpuSnapshot& s, pid_t pid, unsigned long long started) {
    for (const auto& p : s.live) {
        if (p.pid == pid && (started == 0 || p.started == started)) return &p;
    }
    return nullptr;
}

// What each process spent between the snapshots: the living by their figures then and now,
// the ended by what the kernel gave when they were reaped, less what they had spent before.
CpuShares sharesBetween(const CpuSnapshot& a, const CpuSnapshot& b, const Reaper& reaper,
                        pid_t starter) {
    CpuShares shares;
    for (const auto& p : b.live) {
        const ProcessEntry* before = findLive(a, p.pid, p.started);
        double self = p.cpu.self - (before ? before->cpu.self : 0);
        double children = p.cpu.children - (before ? before->cpu.children : 0);
        if (p.pid == starter) {
            shares.starter += self;
            shares.starterForks += children;
        } else {
            shares.add(p.name, self + children);
        }
    }
    const auto& ended = reaper.ended();
    for (std::size_t i = a.ended; i < b.ended && i < ended.size(); ++i) {
        const ProcessEntry* before = findLive(a, ended[i].pid, 0);
        double spent = ended[i].cpu - (before ? before->cpu.self + before->cpu.children : 0);
        shares.add(ended[i].name, spent);
    }
    return shares;
}

long cmdPeakBetween(const CpuSnapshot& a, const CpuSnapshot& b, const Reaper& reaper) {
    long peak = 0;
    const auto& ended = reaper.ended();
    for (std::size_t i = a.ended; i < b.ended && i < ended.size(); ++i) {
        if (ended[i].name.rfind("cmd", 0) == 0) peak = std::max(peak, ended[i].peakKiB);
    }
    return peak;
}

struct FloorRun {
    double perStart = kNone;
    CpuShares cpu;  // per start
};

struct WineRun {
    double perFolder = 0;
    double floor = 0;  // one start, the mean of right before and right after
    std::vector<double> floorSamples;
    CpuShares build;  // per folder
    double buildSeconds = 0;
    CpuShares floorCpu;  // per start
    double startToMenu = 0;
    long peakKiB = 0;
    long cmdPeakKiB = 0;
    std::size_t missing = 0;
    int exitStatus = -1;
};

struct Row {
    Shape shape;
    int lines;
    std::vector<WineRun> runs;

    double median(double (*figure)(const WineRun&)) const {
        std::vector<double> values;
        for (const auto& r : runs) values.push_back(figure(r));
        return bench::median(values);
    }
};

// A fresh prefix in a temporary folder, Wine's language and code page Chinese, nothing of the
// user's desktop; a keeper process holds the Wine up (its server and services) from the first
// measurement to the last, as Windows keeps its own running.
class WineSession {
  public:
    explicit WineSession(Reaper& reaper);
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    Launch launch(std::vector<std::string> command, const fs::path& folder) const;
    const fs::path& root() const { return scratch_.root; }
    fs::path profile() const;

  private:
    void requireChineseLocale() const;

    Reaper& reaper_;
    ScratchFolder scratch_;
    fs::path prefix_;
    std::vector<std::string> environment_;
    std::vector<std::string> fixedLayout_;
    // Ends every process of the prefix, also when the session could not be made whole; after
    // the keeper, before the prefix's folder goes.
    struct PrefixStopper {
        ~PrefixStopper();
        WineSession& session;
    } stopper_{*this};
    std::unique_ptr<PtyProgram> keeper_;
};

WineSession::WineSession(Reaper& reaper)
    : reaper_(reaper), scratch_("wine"), prefix_(scratch_.root / "prefix") {
    requireChineseLocale();
    environment_ =
        environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "HOME", "WINEPREFIX",
                         "WINEDEBUG", "WINEDLLOVERRIDES", "WINESERVER", "LANG", "LC_ALL", "TERM"},
                        {"HOME=" + scratch_.home.string(), "WINEPREFIX=" + prefix_.string(),
                         "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d",
                         "LANG=zh_CN.UTF-8", "LC_ALL=zh_CN.UTF-8", "TERM=xterm"});
    // As in the Wine tests: with the address space laid out at random, a new Wine process now
    // and then finds the place of its shared data taken and dies; a fixed layout avoids it
    // where the system allows one.
    utsname machine{};
    uname(&machine);
    std::vector<std::string> setarch = {"setarch", machine.machine, "-R"};
    std::vector<std::string> probe = setarch;
    probe.push_back("true");
    if (runQuietly(probe, environment_, "/dev/null") == 0) fixedLayout_ = setarch;
    fs::path log = scratch_.root / "wineboot.log";
    std::vector<std::string> boot = fixedLayout_;
    boot.insert(boot.end(), {"wineboot", "-i"});
    // Its server writes the registry once the last process of the new prefix has ended.
    std::vector<std::string> settle = {"wineserver", "-w"};
    if (runQuietly(boot, environment_, log) != 0 || runQuietly(settle, environment_, log) != 0 ||
        !fs::exists(prefix_ / "system.reg")) {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fail("wineboot failed (is wine installed?):\n" +
             text.substr(text.size() > 600 ? text.size() - 600 : 0));
    }
    keeper_ = std::make_unique<PtyProgram>(launch({"wine", "cmd"}, scratch_.root), reaper_);
    if (!keeper_->waitFor(">", kScreenWait)) {
        fail("no prompt from the keeper's cmd.exe:\n" + keeper_->tail());
    }
}

WineSession::~WineSession() = default;

WineSession::PrefixStopper::~PrefixStopper() {
    if (session.environment_.empty()) return;
    std::vector<std::string> kill = {"wineserver", "-k"};
    runQuietly(kill, session.environment_, "/dev/null");
    for (int i = 0; i < 50; ++i) {
        session.reaper_.reapAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void WineSession::requireChineseLocale() const {
    if (std::setlocale(LC_ALL, "zh_CN.UTF-8") == nullptr) {
        fail(
            "the zh_CN.UTF-8 locale is missing: add 'zh_CN.UTF-8 UTF-8' to /etc/locale.gen and "
            "run locale-gen (without it Wine's ANSI code page is 1252, not 936)");
    }
    std::setlocale(LC_ALL, "C");
}

Launch WineSession::launch(std::vector<std::string> command, const fs::path& folder) const {
    Launch l;
    l.argv = fixedLayout_;
    l.argv.insert(l.argv.end(), command.begin(), command.end());
    l.environment = environment_;
    l.folder = folder;
    return l;
}

// The folder %userprofile% names inside the prefix.
fs::path WineSession::profile() const {
    const passwd* user = getpwuid(getuid());
    return prefix_ / "drive_c" / "users" / (user ? user->pw_name : "root");
}

class WineBench {
  public:
    WineBench(const Options& options, Reaper& reaper);
    int run();

  private:
    WineRun benchOne(int lines, Shape shape, int index);
    void timeBuild(PtyProgram& p, const fs::path& outline, int lines, WineRun& r);
    FloorRun timeFloor(int count);
    int floorStarts(int lines) const;
    void floorsOnly();
    void printTables(const std::vector<Row>& rows) const;
    void printStartUps(const std::vector<Row>& rows);

    const Options& options_;
    Reaper& reaper_;
    WineSession session_;
};

WineBench::WineBench(const Options& options, Reaper& reaper)
    : options_(options), reaper_(reaper), session_(reaper) {}

int WineBench::floorStarts(int lines) const {
    return options_.floorStarts > 0 ? options_.floorStarts : std::min(lines, 100);
}

// One batch loop of `count` starts of "cmd /c exit", timed between the two lines it writes
// around the loop, so that the start of the loop's own interpreter is not counted.
FloorRun WineBench::timeFloor(int count) {
    fs::path batch = session_.root() / kFloorBatch;
    std::ofstream(batch, std::ios::binary)
        << "@echo off\r\necho " << kFloorStart << "\r\nfor /l %%i in (1,1," << count
        << ") do cmd /c exit\r\necho " << kFloorEnd << "\r\n";
    PtyProgram p(session_.launch({"wine", "cmd", "/c", windowsPath(batch)}, session_.root()),
                 reaper_);
    FloorRun f;
    if (!p.waitFor(kFloorStart, kScreenWait)) {
        fail("the floor's batch loop did not start:\n" + p.tail());
    }
    auto start = Clock::now();
    CpuSnapshot a = snapshotCpu(reaper_);
    pid_t loop = 0;
    for (const auto& process : a.live) {
        if (process.name.rfind("cmd", 0) == 0 &&
            commandLine(process.pid).find(kFloorBatch) != std::string::npos) {
            loop = process.pid;
        }
    }
    if (!p.waitFor(kFloorEnd, kScreenWait + count * 5.0)) {
        fail("the floor's batch loop did not end:\n" + p.tail());
    }
    f.perStart = secondsSince(start) / count;
    CpuSnapshot b = snapshotCpu(reaper_);
    f.cpu = sharesBetween(a, b, reaper_, loop).per(count);
    p.waitForExit();
    return f;
}

// The build alone, from the Enter after the location to the completion line; the CPU of every
// process of the Wine around it.
void WineBench::timeBuild(PtyProgram& p, const fs::path& outline, int lines, WineRun& r) {
    p.send(windowsPath(outline));
    // Keys one by one, as Wine's console reads them from the terminal.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CpuSnapshot a = snapshotCpu(reaper_);
    p.send("\r");
    auto start = Clock::now();
    drive::completion(p, kBuildWait);
    r.buildSeconds = secondsSince(start);
    r.perFolder = r.buildSeconds / lines;
    CpuSnapshot b = snapshotCpu(reaper_);
    r.build = sharesBetween(a, b, reaper_, p.pid()).per(lines);
    r.cmdPeakKiB = cmdPeakBetween(a, b, reaper_);
}

WineRun WineBench::benchOne(int lines, Shape shape, int index) {
    fs::path folder = session_.root() / ("run-" + std::to_string(index));
    fs::path work = folder / "work";
    fs::create_directories(work);
    fs::path outlineFile = folder / "outline.txt";
    Outline outline = writeOutline(outlineFile, lines, shape, options_.names.front());
    // Every run starts as the first: no data directory of an earlier one.
    fs::remove_all(session_.profile() / "Application Data");
    WineRun r;
    {
        auto started = Clock::now();
        PtyProgram p(session_.launch({"wine", options_.windowsProgram}, work), reaper_);
        drive::startUp(p, kScreenWait);
        r.startToMenu = secondsSince(started);
        drive::toLocationPrompt(p, kScreenWait);
        FloorRun before = timeFloor(floorStarts(lines));
        timeBuild(p, outlineFile, lines, r);
        FloorRun after = timeFloor(floorStarts(lines));
        r.floor = (before.perStart + after.perStart) / 2;
        r.floorSamples = {before.perStart, after.perStart};
        r.floorCpu = before.cpu.plus(after.cpu).per(2);
        const drive::Left left = drive::leave(p, kScreenWait);
        r.peakKiB = left.peakKiB;
        r.exitStatus = left.exitStatus;
    }
    r.missing = missingFolders(work, outline);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return r;
}

int WineBench::run() {
    std::printf("Tolvandrick build benchmark, Windows build under Wine\n");
    std::printf("program      %s\nprefix       made fresh in %s\n", options_.windowsProgram.c_str(),
                session_.root().c_str());
    std::fflush(stdout);
    timeFloor(10);  // the first starts in a new prefix are slow
    if (options_.floorsOnly) {
        floorsOnly();
        return 0;
    }
    std::vector<Row> rows;
    bool complete = true;
    int index = 0;
    for (int lines : options_.sizes) {
        std::size_t first = rows.size();
        for (Shape shape : options_.shapes) rows.push_back({shape, lines, {}});
        for (int k = 0; k < options_.repeat; ++k) {
            for (std::size_t s = 0; s < options_.shapes.size(); ++s) {
                WineRun r = benchOne(lines, options_.shapes[s], ++index);
                std::fprintf(stderr,
                             "%s %d, run %d/%d: %s ms/folder, cmd /c exit %s ms, %zu missing\n",
                             shapeName(options_.shapes[s]), lines, k + 1, options_.repeat,
                             millis(r.perFolder).c_str(), millis(r.floor).c_str(), r.missing);
                if (r.exitStatus != 0) {
                    std::fprintf(stderr, "  the program ended with status %d\n", r.exitStatus);
                }
                if (r.missing != 0 || r.exitStatus != 0) complete = false;
                rows[first + s].runs.push_back(r);
            }
        }
    }
    printTables(rows);
    printStartUps(rows);
    return complete ? 0 : 1;
}

void WineBench::floorsOnly() {
    Table table("Floor alone: one cmd /c exit from a batch loop, ms (median of " +
                    std::to_string(options_.repeat) + ")",
                {"lines", "starts", "cmd /c exit", "noise"});
    for (int lines : options_.sizes) {
        std::vector<double> starts;
        for (int k = 0; k < options_.repeat; ++k)
            starts.push_back(timeFloor(floorStarts(lines)).perStart);
        table.add({std::to_string(lines), std::to_string(floorStarts(lines)),
                   millis(median(starts)), fixed(spread(starts) * 100, 0) + "%"});
    }
    table.print();
}

std::vector<std::string> cpuCells(const CpuShares& c, double wall) {
    return {millis(c.starter), millis(c.starterForks), millis(c.cmd),           millis(c.console),
            millis(c.server),  millis(c.other),        millis(wall - c.total())};
}

// The CPU shares of the runs, each share's median on its own.
CpuShares medianShares(const Row& row, CpuShares WineRun::*which) {
    auto m = [&](double CpuShares::*share) {
        std::vector<double> values;
        for (const auto& r : row.runs) values.push_back(r.*which.*share);
        return median(values);
    };
    return {m(&CpuShares::starter), m(&CpuShares::starterForks), m(&CpuShares::cmd),
            m(&CpuShares::console), m(&CpuShares::server),       m(&CpuShares::other)};
}

double perFolderOf(const WineRun& r) {
    return r.perFolder;
}
double floorOf(const WineRun& r) {
    return r.floor;
}

void addPerFolder(Table& table, const Row& row) {
    std::vector<double> ratios, samples;
    std::size_t missing = 0;
    for (const auto& r : row.runs) {
        ratios.push_back(r.perFolder / r.floor);
        samples.insert(samples.end(), r.floorSamples.begin(), r.floorSamples.end());
        missing = std::max(missing, r.missing);
    }
    table.add({shapeName(row.shape), std::to_string(row.lines), millis(row.median(perFolderOf)),
               millis(row.median(floorOf)), fixed(median(ratios), 3),
               fixed(spread(ratios) * 100, 0) + "%", fixed(spread(samples) * 100, 0) + "%",
               std::to_string(missing)});
}

void addCpu(Table& table, const Row& row) {
    std::vector<std::string> build = {shapeName(row.shape), std::to_string(row.lines), "build"};
    std::vector<std::string> floor = {shapeName(row.shape), std::to_string(row.lines), "floor"};
    for (auto& c : cpuCells(medianShares(row, &WineRun::build), row.median(perFolderOf))) {
        build.push_back(c);
    }
    for (auto& c : cpuCells(medianShares(row, &WineRun::floorCpu), row.median(floorOf))) {
        floor.push_back(c);
    }
    table.add(build);
    table.add(floor);
}

long peakOf(const Row& row, long WineRun::*which) {
    long peak = 0;
    for (const auto& r : row.runs) peak = std::max(peak, r.*which);
    return peak;
}

void addMemory(Table& table, const Row& row) {
    table.add({shapeName(row.shape), std::to_string(row.lines),
               std::to_string(peakOf(row, &WineRun::peakKiB)),
               std::to_string(peakOf(row, &WineRun::cmdPeakKiB)),
               millis(row.median([](const WineRun& r) { return r.startToMenu; })),
               fixed(row.median([](const WineRun& r) { return r.startToMenu / r.floor; }), 2)});
}

void WineBench::printTables(const std::vector<Row>& rows) const {
    const std::string runs = std::to_string(options_.repeat);
    Table perFolder(
        "Per folder against the floor, ms (medians of " + runs +
            " runs; floor: one cmd /c exit from a batch loop in the same Wine, right "
            "before and right after each build)",
        {"shape", "lines", "ms/folder", "cmd /c exit", "ratio", "spread", "noise", "missing"});
    Table cpu("Where the time goes, ms of CPU per folder (build) and per start (floor)",
              {"shape", "lines", "of", "starter", "its forks", "cmd.exe", "conhost", "wineserver",
               "other", "idle"});
    Table memory("Memory and start-up (peaks: the largest of the runs)",
                 {"shape", "lines", "peak KiB", "cmd KiB", "start->menu ms", "in cmd starts"});
    std::vector<RowSummary> summaries;
    for (const Row& row : rows) {
        addPerFolder(perFolder, row);
        addCpu(cpu, row);
        addMemory(memory, row);
        std::vector<double> times;
        for (const auto& r : row.runs) times.push_back(r.perFolder);
        summaries.push_back(
            {row.shape, options_.names.front(), row.lines, times, peakOf(row, &WineRun::peakKiB)});
    }
    perFolder.print();
    cpu.print();
    std::printf(
        "  starter: the program (build) or the batch loop's cmd.exe (floor); its forks: the\n"
        "  processes it forked and waited for; idle: the time less the CPU of every process of\n"
        "  this Wine (below 0 where they ran at the same time). CPU from the kernel's accounts,\n"
        "  in steps of 10 ms per process.\n");
    memory.print();
    printComparisons(summaries, options_.shapes);
}

// Start-ups alone, in start-ups of the interpreter measured by the floors.
void WineBench::printStartUps(const std::vector<Row>& rows) {
    const int count = options_.startups < 0 ? 5 : options_.startups;
    if (count == 0) return;
    std::vector<double> floors, menus;
    for (const auto& row : rows) {
        for (const auto& r : row.runs) floors.push_back(r.floor);
    }
    if (floors.empty()) floors.push_back(timeFloor(20).perStart);
    fs::path work = session_.root() / "start-up";
    for (int k = 0; k < count; ++k) {
        fs::create_directories(work);
        fs::remove_all(session_.profile() / "Application Data");
        auto started = Clock::now();
        PtyProgram p(session_.launch({"wine", options_.windowsProgram}, work), reaper_);
        drive::startUp(p, kScreenWait);
        menus.push_back(secondsSince(started));
        drive::leave(p, kScreenWait);
        fs::remove_all(work);
    }
    std::printf("start-up, median of %d: start->menu %s ms, cmd /c exit %s ms, in cmd starts %s\n",
                count, millis(median(menus)).c_str(), millis(median(floors)).c_str(),
                fixed(median(menus) / median(floors), 2).c_str());
    std::fflush(stdout);
}

}  // namespace

int runWineBench(const Options& options, Reaper& reaper) {
    return WineBench(options, reaper).run();
}

}  // namespace tolvandrick::bench
