/*
 * Holds host paths in a fixed table of slots for removal on interruption. Holding a file resolves
 * its path and arms a slot, and keeping it disarms that slot. The handler's pass unlinks what is
 * armed then.
 */
#include "platform/posix/interruption_files.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "core/ascii.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "platform/interruption_slots.h"

namespace tolvandrick {
namespace {

constexpr std::size_t kPathRoom = 4096;

using Slot = interruption::Slot<char, kPathRoom>;
Slot gSlots[interruption::kSlots];

Slot* slotFor(const std::string& key, bool orFree) {
    return interruption::slotFor(gSlots, key, orFree);
}

}  // namespace

void hostRemoveOnInterruption(std::string_view programName) {
    const std::string key = ascii::lowercased(programName);
    const std::string path = hostFileName(programName);
    if (key.empty() || key.size() >= interruption::kNameRoom) return;
    // The room includes the closing NUL: a path of 4095 bytes fits, one of 4096 is not held.
    if (path.empty() || path.size() >= kPathRoom) return;
    Slot* slot = slotFor(key, true);
    if (slot == nullptr) return;  // the next start tells the file by what it holds
    // Disarmed until both copies are done, or an interruption between them could unlink a
    // half-written path.
    slot->armed.store(0);
    std::memcpy(slot->key, key.c_str(), key.size() + 1);
    std::memcpy(slot->path, path.c_str(), path.size() + 1);
    slot->armed.store(1);
}

void hostKeepOnInterruption(std::string_view programName) {
    // Lowercased as when held, so "OPEN.BAT" finds the slot of "Open.bat".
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
