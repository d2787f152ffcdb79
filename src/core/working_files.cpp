#include "core/working_files.h"

#include <algorithm>

#include "core/ascii.h"
#include "core/texts.h"

namespace tolvandrick::working {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEchoOff = "@echo off";
constexpr std::string_view kDeleteItself = "del Open.bat";
// The longest command the runner writes: a short string.
constexpr std::size_t kCommandLimit = 255;

// The listing goes into the data directory by its full name: when there is none, the drive
// change and the failed cd leave some other folder current, and a plain "dir >path.txt" would
// write the listing there (the root of the system drive, say).
constexpr std::array<std::string_view, 4> kFixitLines = {
    "@echo off",
    "%systemdrive%",
    "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"",
    "dir >\"%userprofile%\\application data\\Vantoq\\Tolvandrick\\path.txt\"",
};
constexpr std::string_view kFixitFormerLastLine = "dir >path.txt";

std::string linesOf(const std::array<std::string_view, 4>& lines) {
    std::string bytes;
    for (std::string_view line : lines) {
        bytes += line;
        bytes += kLineEnd;
    }
    return bytes;
}

}  // namespace

bool isLeadingPart(std::string_view bytes, std::string_view whole) {
    return bytes.size() <= whole.size() && whole.substr(0, bytes.size()) == bytes;
}

std::array<std::string_view, 3> runnerBatchLines(std::string_view command) {
    return {kEchoOff, command, kDeleteItself};
}

bool isRunnerBatch(std::string_view bytes) {
    const std::string head = std::string(kEchoOff) + std::string(kLineEnd);
    if (bytes.size() <= head.size()) return isLeadingPart(bytes, head);
    if (bytes.substr(0, head.size()) != head) return false;
    std::string_view rest = bytes.substr(head.size());
    const std::size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) return rest.size() <= kCommandLimit;  // cut in the command
    if (end > kCommandLimit) return false;
    const std::string tail =
        std::string(kLineEnd) + std::string(kDeleteItself) + std::string(kLineEnd);
    return isLeadingPart(rest.substr(end), tail);
}

std::array<std::string_view, 4> fixitLines() {
    return kFixitLines;
}

namespace {

std::array<std::string_view, 4> formerFixitLines() {
    std::array<std::string_view, 4> former = kFixitLines;
    former[3] = kFixitFormerLastLine;
    return former;
}

}  // namespace

bool isFixitBatch(std::string_view bytes) {
    return isLeadingPart(bytes, linesOf(kFixitLines)) ||
           isLeadingPart(bytes, linesOf(formerFixitLines()));
}

bool isWholeFixitBatch(std::string_view bytes) {
    return bytes == linesOf(kFixitLines) || bytes == linesOf(formerFixitLines());
}

std::string cleanUpCommand(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string command = "del";
    for (const std::string& name : names) {
        command += ' ';
        command += name;
    }
    return command;
}

std::vector<std::string> tutorialLines(std::string (*inUserCharset)(std::string_view cp936)) {
    std::vector<std::string> lines;
    for (std::string_view line : text::kTutorialHead) lines.push_back(inUserCharset(line));
    for (const text::ExampleLine& line : text::kTutorialExample) {
        lines.push_back(std::string(static_cast<std::size_t>(line.depth), '\t') +
                        inUserCharset(line.name));
    }
    lines.push_back(inUserCharset(text::kTutorialClosing));
    return lines;
}

}  // namespace tolvandrick::working
