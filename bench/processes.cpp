/*
 * Reads Linux process accounting from /proc and from the kernel's wait calls, and turns CPU times
 * into seconds. Live processes are parsed from their stat files, and a snapshot of those entries
 * gives the tree below a root. Ended children are collected by the reaper, which adds a record for
 * each to ended_; status lookups then search that list, so a child must be reaped before its
 * status can be found.
 */
#include "processes.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace tolvandrick::bench {
namespace {

// A file that can't be opened, as when the process has gone, gives an empty string, which the
// parsers here treat as no data.
std::string procFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double ticks(const std::string& field) {
    static const double perSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    return std::strtod(field.c_str(), nullptr) / perSecond;
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

double usageCpu(const rusage& usage) {
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

std::optional<ProcessEntry> processEntry(pid_t pid) {
    std::string text = procFile(pid, "stat");
    std::size_t open = text.find('(');
    // The name may itself hold spaces and parentheses, so the last ')' ends it; splitting the
    // whole line on spaces would shift the fields.
    std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 > text.size()) {
        return std::nullopt;
    }
    // After the name: field 3 (the state) onwards; field n is fields[n - 3].
    std::istringstream rest(text.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    if (fields.size() < 20) return std::nullopt;
    ProcessEntry entry;
    entry.pid = pid;
    entry.name = text.substr(open + 1, close - open - 1);
    entry.parent = static_cast<pid_t>(std::atoi(fields[1].c_str()));
    // Fields 14 and 15 are the process's own user and system ticks, 16 and 17 those of children it
    // has waited for.
    entry.cpu.self = ticks(fields[11]) + ticks(fields[12]);
    entry.cpu.children = ticks(fields[13]) + ticks(fields[14]);
    // Field 22, left in clock ticks since boot, not seconds.
    entry.started = std::strtoull(fields[19].c_str(), nullptr, 10);
    return entry;
}

std::optional<SchedulerTimes> schedulerTimes(pid_t pid) {
    std::istringstream text(procFile(pid, "schedstat"));
    double onCpu = 0, waiting = 0;
    if (!(text >> onCpu >> waiting)) return std::nullopt;
    // The kernel gives both times in nanoseconds.
    return SchedulerTimes{onCpu / 1e9, waiting / 1e9};
}

// The key needs its colon, since it matches as a prefix: "VmRSS:" on "VmRSS:   1234 kB" gives
// 1234. A missing key or process gives -1.
long statusValue(pid_t pid, const char* key) {
    std::istringstream status(procFile(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    }
    return -1;
}

std::string commandLine(pid_t pid) {
    std::string text = procFile(pid, "cmdline");
    for (char& c : text) {
        if (c == '\0') c = ' ';
    }
    return text;
}

std::vector<ProcessEntry> descendantsOf(pid_t root) {
    std::map<pid_t, ProcessEntry> all;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            if (auto process = processEntry(pid)) all[pid] = *process;
        }
        closedir(proc);
    }
    std::vector<ProcessEntry> below;
    for (const auto& [pid, process] : all) {
        pid_t up = process.parent;
        // The walk up ends at the root, at init, or at a parent that has just gone.
        while (up > 1 && up != root && all.count(up)) up = all[up].parent;
        if (up == root) below.push_back(process);
    }
    return below;
}

double waitedChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usageCpu(usage);
}

double threadCpu() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usageCpu(usage);
}

void Reaper::reapAll() {
    for (;;) {
        siginfo_t info{};
        // WNOWAIT leaves the child waitable. With WNOHANG, a zero si_pid means children remain but
        // none has ended.
        if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
        const pid_t pid = info.si_pid;
        // Still a zombie: its name can be read before it goes.
        std::optional<ProcessEntry> entry = processEntry(pid);
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid) return;
        ended_.push_back(
            {pid, entry ? entry->name : "?", usageCpu(usage), usage.ru_maxrss, status});
    }
}

std::optional<int> Reaper::statusOf(pid_t pid) const {
    // Newest first, because the kernel may reuse a pid.
    for (auto e = ended_.rbegin(); e != ended_.rend(); ++e) {
        if (e->pid == pid) return e->status;
    }
    return std::nullopt;
}

// Takes the raw wait status: exit code 3 gives 3, death by signal 9 gives 137.
int shellStatus(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace tolvandrick::bench
