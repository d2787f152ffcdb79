#pragma once
// The outlines the benchmark builds: a balanced tree of depth 4, or every folder side by side.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvandrick::bench {

enum class Shape { kBalanced, kFlat };

const char* shapeName(Shape shape);

struct Outline {
    // Every folder the build must make, as a relative path on disk (UTF-8).
    std::vector<std::string> folders;
    // The folder that holds the last one made, as the program writes it into a command
    // (CP936, backslashes); empty for the working folder itself.
    std::string besideLast;
};

// A folder name of mixed ASCII and Chinese, as CP936 bytes.
std::string folderName(int level, int index);

// Writes the outline of `lines` lines (CP936, CR LF), depth first.
Outline writeOutline(const std::filesystem::path& file, int lines, Shape shape);

// How many of the outline's folders are not in `work`; the first few go to standard error.
std::size_t missingFolders(const std::filesystem::path& work, const Outline& outline);

}  // namespace tolvandrick::bench
