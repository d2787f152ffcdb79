#include "exec/leftovers.h"

#include "core/ascii.h"
#include "core/texts.h"
#include "platform/files.h"
#include "platform/user_text.h"

namespace tolvandrick::working {
namespace {

// Enough of a listing for its heading, and for the longest batch file the program writes.
constexpr std::size_t kListingHeading = 4096;
constexpr std::size_t kBatchFileLimit = 1024;

std::string tutorialBytes() {
    std::string tutorial;
    for (const std::string& line : tutorialLines(hostUserText)) tutorial += line + "\r\n";
    return tutorial;
}

}  // namespace

bool mayWrite(const OwnFiles& own, std::string_view name) {
    return own.holds(name) || !hostEntryExists(name) || isLeftover(name);
}

bool isLeftover(std::string_view name) {
    const std::string lower = ascii::lowercased(name);
    if (lower == "path.txt") {
        const std::optional<std::string> head = hostPlainFileHead(name, kListingHeading);
        if (!head) return false;
        if (head->empty()) return true;
        const std::optional<std::string> folder = listedFolder(*head, text::kDirectoryOf);
        return folder && (hostSameFile(*folder, ".") ||
                          hostSameFile(*folder, hostProfileName(kDataDirectoryBelowProfile)));
    }
    if (lower == "learn.txt") {
        const std::string tutorial = tutorialBytes();
        const std::optional<std::string> bytes = hostPlainFileBytes(name, tutorial.size());
        return bytes && isLeadingPart(*bytes, tutorial);
    }
    const std::optional<std::string> bytes = hostPlainFileBytes(name, kBatchFileLimit);
    if (!bytes) return false;
    if (lower == "open.bat") return isRunnerBatch(*bytes);
    if (lower == "fixit.bat") return isFixitBatch(*bytes);
    return bytes->empty() && lower == "codes.txt";
}

// Named by its full path, which a long one may carry over into the rows below: the row must
// say all of what to do.
void leaveAsItIs(Console& console, const OwnFiles& own, std::string_view name) {
    console.clearScreen();
    const bool runs = own.holds(name);
    std::string row(runs ? text::kRunsFileStart : text::kUsersFileStart);
    row += hostShownPath(name);
    row += runs ? text::kRunsFileEnd : text::kUsersFileEnd;
    console.writeLine(row);
    console.readKey();
}

}  // namespace tolvandrick::working
