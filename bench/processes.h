#pragma once
// What the kernel tells of processes: their CPU time, their peak memory, who descends from
// whom; and the reaping of every child the benchmark ends up with.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvandrick::bench {

// Seconds of CPU (user and system), of the process itself and of the children it has waited
// for.
struct CpuTimes {
    double self = 0;
    double children = 0;
};

struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    unsigned long long started = 0;  // clock ticks after boot: tells a reused pid apart
    std::string name;
    CpuTimes cpu;
};

// From /proc/PID/stat (clock ticks, so 10 ms steps); nothing once the process is gone.
std::optional<ProcessEntry> processEntry(pid_t pid);

// The main thread's time on a CPU and its time spent ready but waiting for one, from
// /proc/PID/schedstat (nanoseconds).
struct SchedulerTimes {
    double onCpu = 0;
    double waiting = 0;
};
std::optional<SchedulerTimes> schedulerTimes(pid_t pid);

// A "Key:   123 kB" value of /proc/PID/status, or -1.
long statusValue(pid_t pid, const char* key);

// The whole command line of a process, its arguments joined by blanks.
std::string commandLine(pid_t pid);

// Every living process below `root`.
std::vector<ProcessEntry> descendantsOf(pid_t root);

// CPU seconds of the children this process has waited for, and of the calling thread.
double waitedChildrenCpu();
double threadCpu();

// Waits for every child that has ended, noting its name, CPU time (its own and its waited
// children's), peak memory and status: a benchmark that stands in for init (a subreaper) sees
// every orphan of the programs it starts this way.
class Reaper {
  public:
    struct Ended {
        pid_t pid = 0;
        std::string name;
        double cpu = 0;
        long peakKiB = 0;
        int status = 0;
    };

    void reapAll();
    std::optional<int> statusOf(pid_t pid) const;
    const std::vector<Ended>& ended() const { return ended_; }

  private:
    std::vector<Ended> ended_;
};

// The exit status as a shell reports it: the status, or 128 + the signal.
int shellStatus(int waitStatus);

}  // namespace tolvandrick::bench
