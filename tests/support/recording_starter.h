#pragma once
// A child start for flow tests: records every command line, reads the batch file it names
// (its lines as they were at the start), and then does what the test asks in place of the
// interpreter. By default it only removes Open.bat, as its last line would.
//
// It checks what it reads as the interpreter would take it, and fails the test where the
// program hands it anything else: a command line that is not a batch file's name in double
// quotes with the two blanks of its empty parameters, a batch file that is not there, an
// Open.bat that is not the runner's three lines.

#include <functional>
#include <string>
#include <vector>

#include "platform/child_starter.h"
#include "support/readable.h"

namespace tolvandrick::testing {

struct ChildRun {
    Cp936 commandLine;
    Cp936 batchName;           // as the command line names it, without its double quotes
    Cp936Lines batchLines;     // without their CR LF
    Cp936 batchBytes;          // the file as it stood, byte for byte
    bool runnerBatch = false;  // Open.bat, the runner's own
    Cp936 madeFolder;          // the folder the program said the command makes
    // Line 2 of Open.bat, the command the program asked for; empty for other batch files.
    Cp936 command() const { return runnerBatch && batchLines.size() > 1 ? batchLines[1] : ""; }
};

class RecordingStarter : public ChildStarter {
  public:
    using Effect = std::function<void(const ChildRun&)>;

    bool runAndWait(std::string_view commandLine, const BatchFacts& facts) override;

    void onRun(Effect effect) { effect_ = std::move(effect); }
    // The next `starts` starts fail, each recorded as an attempt; -1: every start fails.
    void failToStart(int starts) { failingStarts_ = starts; }

    const std::vector<ChildRun>& runs() const { return runs_; }
    // Line 2 of every Open.bat run, in order.
    Cp936Lines commands() const;

  private:
    std::vector<ChildRun> runs_;
    Effect effect_;
    int failingStarts_ = 0;
};

}  // namespace tolvandrick::testing
