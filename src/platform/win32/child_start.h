#pragma once
// Children start on the program's own console with CreateProcessA and are waited for.

#include <functional>
#include <string_view>
#include <utility>

#include "platform/child_starter.h"

namespace tolvandrick {

class Win32ChildStarter : public ChildStarter {
  public:
    // beforeStart runs just before each child, so the program's output is all out first.
    explicit Win32ChildStarter(std::function<void()> beforeStart)
        : beforeStart_(std::move(beforeStart)) {}

    bool runAndWait(std::string_view commandLine, const BatchFacts& facts) override;

  private:
    std::function<void()> beforeStart_;
};

}  // namespace tolvandrick
