#include "platform/win32/interruption_files.h"

#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/ascii.h"
#include "platform/interruption.h"
#include "platform/interruption_slots.h"
#include "platform/win32/wide_text.h"

namespace tolvandrick {
namespace {

constexpr std::size_t kPathRoom = 1024;
// A Ctrl-C reaches the child interpreter too, which may ask whether to end the batch job: the
// handler does not wait for that answer.
constexpr DWORD kChildMilliseconds = 500;

// The handler reads the table only while armed; the program's thread writes it only while not,
// and not at all once the program ends (all atomics are sequentially consistent).
using Slot = interruption::Slot<wchar_t, kPathRoom>;
Slot gSlots[interruption::kSlots];
std::atomic<bool> gEnding{false};
SRWLOCK gMaking = SRWLOCK_INIT;
std::atomic<HANDLE> gChild{nullptr};

Slot* slotFor(const std::string& key, bool orFree) {
    return interruption::slotFor(gSlots, key, orFree);
}

}  // namespace

void hostRemoveOnInterruption(std::string_view programName) {
    const std::string key = ascii::lowercased(programName);
    const std::optional<std::wstring> wide = win32::cp936ToWide(programName);
    if (key.empty() || key.size() >= interruption::kNameRoom || !wide) return;
    wchar_t full[kPathRoom];
    const DWORD length = GetFullPathNameW(wide->c_str(), kPathRoom, full, nullptr);
    if (length == 0 || length >= kPathRoom) return;
    Slot* slot = slotFor(key, true);
    if (slot == nullptr) return;  // the next start tells the file by what it holds
    slot->armed.store(0);
    if (gEnding.load()) return;
    std::memcpy(slot->key, key.c_str(), key.size() + 1);
    std::wmemcpy(slot->path, full, length + 1);
    slot->armed.store(1);
}

void hostKeepOnInterruption(std::string_view programName) {
    Slot* slot = slotFor(ascii::lowercased(programName), false);
    if (slot == nullptr) return;
    slot->armed.store(0);
    if (gEnding.load()) return;
    slot->key[0] = '\0';
}

namespace win32::interruption {

void endProgram() {
    if (gEnding.exchange(true)) return;
    // A file or child the program's thread is making is there, and known, once this returns.
    AcquireSRWLockExclusive(&gMaking);
    ReleaseSRWLockExclusive(&gMaking);
    if (HANDLE child = gChild.load()) WaitForSingleObject(child, kChildMilliseconds);
    for (Slot& slot : gSlots) {
        if (slot.armed.load() == 1) DeleteFileW(slot.path);
    }
}

void holdIfEnding() {
    if (gEnding.load()) Sleep(INFINITE);
}

Making::Making() {
    AcquireSRWLockExclusive(&gMaking);
    if (!gEnding.load()) return;
    ReleaseSRWLockExclusive(&gMaking);
    Sleep(INFINITE);
}

Making::~Making() {
    ReleaseSRWLockExclusive(&gMaking);
}

void started(HANDLE child) {
    gChild.store(child);
}

void ended() {
    gChild.store(nullptr);
    holdIfEnding();  // a handle the handler may wait on is never closed
}

}  // namespace win32::interruption
}  // namespace tolvandrick
