/*
 * Stands in for the batch interpreter: each start is taken apart into a ChildRun, checked, stored
 * and then answered as the test set it up. Malformed input adds a failure but does not stop the
 * run, so the ChildRun is recorded either way. Only a start that succeeds reaches the effect and
 * the removal of Open.bat.
 */
#include "support/recording_starter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/ascii.h"

namespace tolvandrick::testing {
namespace {

constexpr std::string_view kParameters = "  ";  // the empty parameter text behind the name

// The batch file's name from "\"NAME\"  "; what the command line holds besides fails the test.
std::string batchNameOf(std::string_view commandLine) {
    // The search starts behind the opening quote. For "Open.bat" with two blanks behind it, close
    // is 9, the name is the 8 bytes from 1, and the rest from 10 must equal kParameters; close > 1
    // turns down an empty name.
    const std::size_t close = commandLine.find('"', 1);
    const bool wellFormed = commandLine.size() > 2 && commandLine.front() == '"' &&
                            close != std::string_view::npos && close > 1 &&
                            commandLine.substr(close + 1) == kParameters;
    if (wellFormed) return std::string(commandLine.substr(1, close - 1));
    ADD_FAILURE() << "the program started " << asLiteral(commandLine)
                  << ", which is not a batch file's name in double quotes followed by two blanks";
    // After the failure a name is still picked out, up to the next quote or blank: Open.bat x
    // gives Open.bat.
    const std::size_t start = commandLine.find_first_not_of('"');
    if (start == std::string_view::npos) return {};
    return std::string(commandLine.substr(start, commandLine.find_first_of("\" ", start) - start));
}

// The lines of the file, each without its line end; a last line without one is a line too.
Cp936Lines linesOf(const std::string& bytes) {
    Cp936Lines lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool isRunnerShape(const std::string& bytes, const Cp936Lines& lines) {
    // Rebuilding the bytes catches what linesOf drops, such as a bare LF or a missing last line
    // end.
    return lines.size() == 3 && lines[0] == "@echo off" && lines[2] == "del Open.bat" &&
           bytes == lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
}

}  // namespace

bool RecordingStarter::runAndWait(std::string_view commandLine, const BatchFacts& facts) {
    ChildRun run;
    run.commandLine = commandLine;
    run.madeFolder = facts.madeFolder;
    run.batchName = batchNameOf(commandLine);
    // The interpreter finds the file whatever the letter case it is named in.
    std::string name = run.batchName;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        // A match takes the candidate's spelling, so OPEN.BAT found this way counts as Open.bat
        // below.
        for (const char* candidate : {"Open.bat", "Fixit.bat"}) {
            if (ascii::equalIgnoringCase(candidate, name)) {
                name = candidate;
                in.open(name, std::ios::binary);
            }
        }
    }
    if (in) {
        run.batchBytes.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        ADD_FAILURE() << "the program started the batch file " << asLiteral(run.batchName)
                      << ", which is not in the working folder";
    }
    run.batchLines = linesOf(run.batchBytes);
    run.runnerBatch = name == "Open.bat";
    if (run.runnerBatch && !isRunnerShape(run.batchBytes, run.batchLines)) {
        ADD_FAILURE() << "Open.bat is not the runner's \"@echo off\", command, \"del Open.bat\", "
                         "each ended by CR LF: "
                      << asLiteral(run.batchBytes);
    }
    runs_.push_back(run);
    if (failingStarts_ != 0) {
        // A positive count runs down to 0, after which starts succeed; a negative one stays as it
        // is.
        if (failingStarts_ > 0) --failingStarts_;
        return false;
    }
    // Runs before the removal, so the effect still finds Open.bat in the folder.
    if (effect_) effect_(runs_.back());
    if (run.runnerBatch) std::remove("Open.bat");
    return true;
}

Cp936Lines RecordingStarter::commands() const {
    Cp936Lines all;
    for (const auto& run : runs_) {
        if (run.runnerBatch) all.push_back(run.command());
    }
    return all;
}

}  // namespace tolvandrick::testing
