#include "core/texts.h"
#include "platform/host.h"
#include "program.h"

namespace tolvandrick {

bool Program::mayWrite(std::string_view name, std::string_view leftover) const {
    if (ownFiles_.holds(name) || !hostEntryExists(name)) return true;
    if (leftover.empty()) return false;
    std::optional<std::string> bytes = hostPlainFileBytes(name, leftover.size());
    return bytes && *bytes == leftover;
}

void Program::leaveAsItIs(std::string_view name) {
    console_.clearScreen();
    console_.writeLine(Str(text::kAnotherFile) + name + text::kLeftAsItIs);
    console_.readKey();
}

}  // namespace tolvandrick
