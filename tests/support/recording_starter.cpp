#include "support/recording_starter.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/ascii.h"

namespace tolvandrick::testing {
namespace {

std::string batchNameOf(std::string_view commandLine) {
    if (!commandLine.empty() && commandLine.front() == '"') {
        auto close = commandLine.find('"', 1);
        return std::string(commandLine.substr(1, close - 1));
    }
    return std::string(commandLine.substr(0, commandLine.find(' ')));
}

}  // namespace

bool RecordingStarter::runAndWait(std::string_view commandLine) {
    ChildRun run;
    run.commandLine = std::string(commandLine);
    std::string name = batchNameOf(commandLine);
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        // Let the test find the name case-insensitively the way the interpreter would.
        for (const char* candidate : {"Open.bat", "Fixit.bat"}) {
            if (ascii::equalIgnoringCase(candidate, name)) {
                name = candidate;
                in.open(name, std::ios::binary);
            }
        }
    }
    run.batchBytes.assign(std::istreambuf_iterator<char>(in), {});
    std::string line;
    for (char c : run.batchBytes) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            run.batchLines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) run.batchLines.push_back(line);
    runs_.push_back(run);
    if (failingStarts_ != 0) {
        if (failingStarts_ > 0) --failingStarts_;
        return false;
    }
    if (effect_) effect_(runs_.back());
    if (name == "Open.bat") std::remove("Open.bat");
    return true;
}

std::vector<std::string> RecordingStarter::commands() const {
    std::vector<std::string> all;
    for (const auto& run : runs_) {
        if (run.commandLine == "\"Open.bat\"  ") all.push_back(run.command());
    }
    return all;
}

}  // namespace tolvandrick::testing
