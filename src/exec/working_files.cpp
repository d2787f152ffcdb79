#include "core/working_files.h"

#include "core/ascii.h"
#include "core/texts.h"
#include "platform/host.h"
#include "program.h"

namespace tolvandrick {
namespace {

// Enough of a listing for its heading, and for the longest batch file the program writes.
constexpr std::size_t kListingHeading = 4096;
constexpr std::size_t kBatchFileLimit = 1024;

}  // namespace

bool Program::mayWrite(std::string_view name) const {
    return ownFiles_.holds(name) || !hostEntryExists(name) || isLeftover(name);
}

bool Program::isLeftover(std::string_view name) const {
    const std::string lower = ascii::lowercased(name);
    if (lower == "path.txt") {
        const std::optional<std::string> head = hostPlainFileHead(name, kListingHeading);
        if (!head) return false;
        if (head->empty()) return true;
        const std::optional<std::string> folder = working::listedFolder(*head, text::kDirectoryOf);
        return folder &&
               (hostSameFile(*folder, ".") ||
                hostSameFile(*folder, hostProfileName(working::kDataDirectoryBelowProfile)));
    }
    if (lower == "learn.txt") {
        const std::string tutorial = tutorialBytes();
        const std::optional<std::string> bytes = hostPlainFileBytes(name, tutorial.size());
        return bytes && working::isLeadingPart(*bytes, tutorial);
    }
    const std::optional<std::string> bytes = hostPlainFileBytes(name, kBatchFileLimit);
    if (!bytes) return false;
    if (lower == "open.bat") return working::isRunnerBatch(*bytes);
    if (lower == "fixit.bat") return working::isFixitBatch(*bytes);
    return bytes->empty() && lower == "codes.txt";
}

// Named by its full path, which a long one may carry over into the rows below: the row must
// say all of what to do.
void Program::leaveAsItIs(std::string_view name) {
    console_.clearScreen();
    const bool runs = ownFiles_.holds(name);
    std::string row(runs ? text::kRunsFileStart : text::kUsersFileStart);
    row += hostShownPath(name);
    row += runs ? text::kRunsFileEnd : text::kUsersFileEnd;
    console_.writeLine(row);
    console_.readKey();
}

}  // namespace tolvandrick
