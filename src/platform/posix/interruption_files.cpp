#include "platform/posix/interruption_files.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "core/ascii.h"
#include "platform/files.h"
#include "platform/interruption.h"

namespace tolvandrick {
namespace {

// More than the program holds at once: the runner's batch file, Fixit.bat, the listing and the
// working copy.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kNameRoom = 256;
constexpr std::size_t kPathRoom = 4096;

// The handler reads path only while armed; the program writes key and path only while not.
// A lock-free atomic is as safe in a handler as a sig_atomic_t, and orders the writes.
struct Slot {
    std::atomic<int> armed{0};
    char key[kNameRoom] = {};  // the program's name in lower case; empty when free
    char path[kPathRoom] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot gSlots[kSlots];

Slot* slotFor(const std::string& key, bool orFree) {
    Slot* free = nullptr;
    for (Slot& slot : gSlots) {
        if (key == slot.key) return &slot;
        if (free == nullptr && slot.key[0] == '\0') free = &slot;
    }
    return orFree ? free : nullptr;
}

}  // namespace

void hostRemoveOnInterruption(std::string_view programName) {
    const std::string key = ascii::lowercased(programName);
    const std::string path = hostFileName(programName);
    if (key.empty() || key.size() >= kNameRoom || path.empty() || path.size() >= kPathRoom) return;
    Slot* slot = slotFor(key, true);
    if (slot == nullptr) return;  // the next start tells the file by what it holds
    slot->armed.store(0);
    std::memcpy(slot->key, key.c_str(), key.size() + 1);
    std::memcpy(slot->path, path.c_str(), path.size() + 1);
    slot->armed.store(1);
}

void hostKeepOnInterruption(std::string_view programName) {
    Slot* slot = slotFor(ascii::lowercased(programName), false);
    if (slot == nullptr) return;
    slot->armed.store(0);
    slot->key[0] = '\0';
}

namespace posix::interruption {

void removeHeldFiles() {
    for (Slot& slot : gSlots) {
        if (slot.armed.load() == 1) unlink(slot.path);
    }
}

}  // namespace posix::interruption
}  // namespace tolvandrick
