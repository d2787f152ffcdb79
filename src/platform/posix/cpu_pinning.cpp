#include "platform/posix/cpu_pinning.h"

#include <cstdlib>

namespace tolvandrick::posix {

std::string cpuList(const cpu_set_t& cpus) {
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &cpus)) continue;
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &cpus)) ++last;
        if (!list.empty()) list += ',';
        list += std::to_string(cpu);
        if (last > cpu) list += '-' + std::to_string(last);
        cpu = last;
    }
    return list;
}

namespace {

// A CPU number at text[at], moving at past it; -1 when there is none.
int cpuNumber(std::string_view text, std::size_t& at) {
    int number = -1;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        number = (number < 0 ? 0 : number * 10) + (text[at] - '0');
        if (number >= CPU_SETSIZE) return -1;
        ++at;
    }
    return number;
}

}  // namespace

bool readCpuList(std::string_view text, cpu_set_t& cpus) {
    CPU_ZERO(&cpus);
    std::size_t at = 0;
    for (;;) {
        const int first = cpuNumber(text, at);
        int last = first;
        if (at < text.size() && text[at] == '-') last = cpuNumber(text, ++at);
        if (first < 0 || last < first) return false;
        for (int cpu = first; cpu <= last; ++cpu) CPU_SET(cpu, &cpus);
        if (at == text.size()) return true;
        if (text[at++] != ',') return false;
    }
}

PinnedToThisCpu::PinnedToThisCpu() {
    const int cpu = sched_getcpu();
    if (cpu < 0 || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    if (CPU_COUNT(&before_) <= 1) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
}

PinnedToThisCpu::~PinnedToThisCpu() {
    if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
}

void takeBackHandedDownCpus() {
    // The name is a literal, so its bytes end in a NUL: no string is made for it on the heap,
    // first thing in every run of the stand-in.
    const char* given = std::getenv(kCpusVariable.data());
    cpu_set_t cpus;
    if (given != nullptr && readCpuList(given, cpus)) sched_setaffinity(0, sizeof cpus, &cpus);
}

}  // namespace tolvandrick::posix
