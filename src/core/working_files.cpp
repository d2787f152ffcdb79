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

std::string_view withoutLeadingBlanks(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

}  // namespace

bool isLeadingPart(std::string_view bytes, std::string_view whole) {
    return bytes.size() <= whole.size() && whole.substr(0, bytes.size()) == bytes;
}

std::array<std::string_view, 3> runnerBatchLines(std::string_view command) {
    return {kEchoOff, command, kDeleteItself};
}

// A cut that leaves "@echo off" and one command, with or without its line end, leaves a batch
// file anybody could have written: that is taken for the user's. The file is one write of a few
// hundred bytes, which a kill or a full disk leaves empty or whole anyway.
bool isRunnerBatch(std::string_view bytes) {
    const std::string head = std::string(kEchoOff) + std::string(kLineEnd);
    if (bytes.size() <= head.size()) return isLeadingPart(bytes, head);
    if (bytes.substr(0, head.size()) != head) return false;
    std::string_view rest = bytes.substr(head.size());
    const std::size_t end = rest.find_first_of("\r\n");  // npos too: no line end after it
    if (end > kCommandLimit) return false;
    const std::string tail =
        std::string(kLineEnd) + std::string(kDeleteItself) + std::string(kLineEnd);
    const std::string_view after = rest.substr(end);
    return after.size() > kLineEnd.size() && isLeadingPart(after, tail);
}

std::array<std::string_view, 4> fixitLines() {
    return kFixitLines;
}

bool isFixitBatch(std::string_view bytes) {
    std::array<std::string_view, 4> former = kFixitLines;
    former[3] = kFixitFormerLastLine;
    return isLeadingPart(bytes, linesOf(kFixitLines)) || isLeadingPart(bytes, linesOf(former));
}

std::optional<std::string> listedFolder(std::string_view listingStart,
                                        std::string_view directoryOfSuffix) {
    constexpr std::string_view kDirectoryOf = "Directory of ";
    std::size_t start = 0;
    // The heading comes after the volume's two lines and a blank one.
    for (int line = 0; line < 6 && start < listingStart.size(); ++line) {
        std::size_t end = listingStart.find_first_of("\r\n", start);
        if (end == std::string_view::npos) return std::nullopt;  // a line cut off
        std::string_view text = withoutLeadingBlanks(listingStart.substr(start, end - start));
        if (text.substr(0, kDirectoryOf.size()) == kDirectoryOf) {
            return std::string(text.substr(kDirectoryOf.size()));
        }
        if (!directoryOfSuffix.empty() && text.size() > directoryOfSuffix.size() &&
            text.substr(text.size() - directoryOfSuffix.size()) == directoryOfSuffix) {
            return std::string(text.substr(0, text.size() - directoryOfSuffix.size()));
        }
        start = end + 1;
        if (listingStart.substr(end, 2) == kLineEnd) ++start;
    }
    return std::nullopt;
}

std::string cleanUpCommand(const std::vector<std::string_view>& names) {
    if (names.empty()) return {};
    std::string command = "del";
    for (std::string_view name : names) {
        command += ' ';
        command += name;
    }
    return command;
}

void OwnFiles::wrote(std::string_view name) {
    if (!holds(name)) names_.push_back(ascii::lowercased(name));
}

void OwnFiles::disown(std::string_view name) {
    const std::string lower = ascii::lowercased(name);
    names_.erase(std::remove(names_.begin(), names_.end(), lower), names_.end());
}

bool OwnFiles::holds(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), ascii::lowercased(name)) != names_.end();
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
