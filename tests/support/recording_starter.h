#pragma once
// A child start for flow tests: records every command line, reads the batch file it names
// (its lines as they were at the start), and then does what the test asks in place of the
// interpreter. By default it only removes Open.bat, as its last line would.

#include <functional>
#include <string>
#include <vector>

#include "platform/child_starter.h"

namespace tolvandrick::testing {

struct ChildRun {
    std::string commandLine;
    std::vector<std::string> batchLines;  // without their CR LF
    std::string batchBytes;               // the file as it stood, byte for byte
    // Line 2 of Open.bat, the command the program asked for; empty for other batch files.
    std::string command() const { return batchLines.size() > 1 ? batchLines[1] : ""; }
};

class RecordingStarter : public ChildStarter {
  public:
    using Effect = std::function<void(const ChildRun&)>;

    bool runAndWait(std::string_view commandLine) override;

    void onRun(Effect effect) { effect_ = std::move(effect); }
    // The next `starts` starts fail, each recorded as an attempt; -1: every start fails.
    void failToStart(int starts) { failingStarts_ = starts; }

    const std::vector<ChildRun>& runs() const { return runs_; }
    // Line 2 of every Open.bat run, in order.
    std::vector<std::string> commands() const;

  private:
    std::vector<ChildRun> runs_;
    Effect effect_;
    int failingStarts_ = 0;
};

}  // namespace tolvandrick::testing
