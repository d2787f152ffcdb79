#pragma once
// The outlines the benchmark builds: a balanced tree of depth 4, or every folder side by side.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvandrick::bench {

enum class Shape { kBalanced, kFlat };

const char* shapeName(Shape shape);

// The names of the folders: mixed ASCII and Chinese; ASCII with a short word of mixed case
// ("Item_1_7"); ASCII with a long one ("ProjectDocumentsArchive_1_7"), whose every other letter
// case the name rules must rule out.
enum class Names { kChinese, kShort, kLong };

const char* namesName(Names names);

struct Outline {
    // Every folder the build must make, as a relative path on disk (UTF-8).
    std::vector<std::string> folders;
    // The folder that holds the last one made, as the program writes it into a command
    // (CP936, backslashes); empty for the working folder itself.
    std::string besideLast;
};

// A folder name of that kind, as CP936 bytes, and as the disk spells it (UTF-8).
std::string folderName(Names names, int level, int index);
std::string folderNameOnDisk(Names names, int level, int index);

// Writes the outline of `lines` lines (CP936, CR LF), depth first.
Outline writeOutline(const std::filesystem::path& file, int lines, Shape shape, Names names);

// How many of the outline's folders are not in `work`; the first few go to standard error.
std::size_t missingFolders(const std::filesystem::path& work, const Outline& outline);

}  // namespace tolvandrick::bench
