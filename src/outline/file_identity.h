#pragma once
// The few questions the outline flows ask the file system itself rather than a listing: they
// decide whether a file the build or the save is about to delete is the user's only copy. Names
// are the program's own (CP936, Windows spelling) and reach the disk through hostFileName.

#include <string_view>

namespace tolvandrick::files {

bool isFile(std::string_view name);

// Both name one and the same existing file or folder.
bool same(std::string_view a, std::string_view b);

}  // namespace tolvandrick::files
