#pragma once
// The table of working files an interruption removes, for each host's handler: fixed in size and
// filled in beforehand, so that the handler only reads it (no allocation, no lock).
// Read by posix/interruption_files.cpp and win32/interruption_files.cpp.

#include <atomic>
#include <cstddef>
#include <string>

namespace tolvandrick::interruption {

// More than the program holds at once: the runner's batch file, Fixit.bat, the listing and the
// working copy.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kNameRoom = 256;

// The handler reads path only while armed; the program writes key and path only while not.
// A lock-free atomic is as safe in a signal handler as a sig_atomic_t, and orders the writes.
template <typename PathChar, std::size_t PathRoom>
struct Slot {
    std::atomic<int> armed{0};
    char key[kNameRoom] = {};  // the program's name in lower case; empty when free
    PathChar path[PathRoom] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

// The slot of the program's name key, or (orFree) the first free one; null if there is none.
template <typename SlotType>
SlotType* slotFor(SlotType (&slots)[kSlots], const std::string& key, bool orFree) {
    SlotType* free = nullptr;
    for (SlotType& slot : slots) {
        if (key == slot.key) return &slot;
        if (free == nullptr && slot.key[0] == '\0') free = &slot;
    }
    return orFree ? free : nullptr;
}

}  // namespace tolvandrick::interruption
