#include "core/working_files.h"

#include <algorithm>

#include "core/ascii.h"

namespace tolvandrick::working {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEchoOff = "@echo off";
constexpr std::string_view kDeleteItself = "del Open.bat";

}  // namespace

std::array<std::string_view, 3> runnerBatchLines(std::string_view command) {
    return {kEchoOff, command, kDeleteItself};
}

bool isRunnerBatch(std::string_view bytes) {
    const std::string head = std::string(kEchoOff) + std::string(kLineEnd);
    const std::string tail =
        std::string(kLineEnd) + std::string(kDeleteItself) + std::string(kLineEnd);
    if (bytes.size() < head.size() + tail.size()) return false;
    if (bytes.substr(0, head.size()) != head) return false;
    if (bytes.substr(bytes.size() - tail.size()) != tail) return false;
    std::string_view command = bytes.substr(head.size(), bytes.size() - head.size() - tail.size());
    return command.find_first_of("\r\n") == std::string_view::npos;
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

}  // namespace tolvandrick::working
