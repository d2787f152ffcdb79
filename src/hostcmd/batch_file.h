#pragma once
// Reading a batch file and expanding its percent signs.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick::hostcmd {

// The file is opened afresh for every line and read from where the last line ended, as the
// Windows interpreter does: a batch file that deletes itself is missed at the next line.
class BatchFile {
  public:
    explicit BatchFile(std::string absoluteHostPath) : path_(std::move(absoluteHostPath)) {}

    enum class Read { kLine, kEnd, kMissing };
    // A line without its line end; every CR in it is dropped.
    Read next(std::string& line);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    off_t offset_ = 0;
};

struct Expansion {
    // %0 to %9; a missing one is empty.
    std::vector<std::string> arguments;
    // The value of a variable, its name matched case-insensitively; nothing when undefined.
    std::function<std::optional<std::string>(std::string_view name)> variable;
    // The full Windows spelling of argument n, for %~f1 and its kin.
    std::function<std::string(std::size_t n, std::string_view name)> fullName;
};

// "%%" is one percent sign, %0 to %9 and %* the arguments, %~1 an argument without its double
// quotes (with f, d, p, n, x: parts of its full name), %NAME% a variable; an undefined variable
// and a lone percent sign are removed.
std::string expandPercents(std::string_view line, const Expansion& with);

}  // namespace tolvandrick::hostcmd
