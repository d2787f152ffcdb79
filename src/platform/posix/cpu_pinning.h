#pragma once
// A child started on the CPU its waiting parent runs on starts, runs and ends without waking
// another CPU, which on a virtual machine costs as much as a good part of the start itself. So
// the program sets its CPU affinity to its CPU while each child runs (pinned only for the
// start, it wakes elsewhere when the child ends, and that gains nothing), the child starts
// there, and the stand-in interpreter takes back at once the CPUs the user let the program run
// on, handed down in the environment, before it does anything else.

#include <sched.h>

#include <string>
#include <string_view>

namespace tolvandrick::posix {

constexpr std::string_view kCpusVariable = "TOLVANDRICK_CPUS";

// The CPUs of a set as a list of numbers and ranges ("0-3,8"); and back, false when the text is
// no such list or names no CPU.
std::string cpuList(const cpu_set_t& cpus);
bool readCpuList(std::string_view text, cpu_set_t& cpus);

// Pins the calling process to the CPU it runs on for as long as it lives, then gives it back
// the CPUs it had. Changes nothing where it runs on that CPU alone already, or cannot be pinned.
class PinnedToThisCpu {
  public:
    PinnedToThisCpu();
    ~PinnedToThisCpu();
    PinnedToThisCpu(const PinnedToThisCpu&) = delete;
    PinnedToThisCpu& operator=(const PinnedToThisCpu&) = delete;

    bool pinned() const { return pinned_; }
    // The CPUs it had, as the child is to take them back.
    const cpu_set_t& before() const { return before_; }

  private:
    cpu_set_t before_;
    bool pinned_ = false;
};

// In the stand-in: the CPUs the program handed down, taken back; nothing when none were.
void takeBackHandedDownCpus();

}  // namespace tolvandrick::posix
